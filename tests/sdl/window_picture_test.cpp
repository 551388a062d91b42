/*
 * Checks WindowPicture::compose, which puts a navy background, the canvas at the layout's backY,
 * visible labels and visible button faces into one 800 by 600 picture. The fixture sets up the
 * play screen: a 20-row strip above the canvas, with three labels hidden. Each test makes some of
 * them visible, then counts colours in that strip with countInStrip and stripIsAll.
 */
#include "services/sdl/window_picture.h"

#include <gtest/gtest.h>

#include "services/sdl/sdl_platform.h"

namespace skyrend {
namespace {

constexpr Pixel kNavy = 0xFF000080;
constexpr Pixel kCanvas = 0xFF123456;

// The play screen's arrangement: canvas at (0,20), the labels in the strip
// above it.
class WindowPictureTest : public testing::Test {
 protected:
  WindowPictureTest() : canvas_(800, 600, kCanvas), face_(150, 50, 0xFFAA0000) {
    layout_.backY = 20;
    layout_.LABEL1 = {48, 1, 100, 25, false, "第  1  关", 0xFF0000, true, 0x00FF00, 12};
    layout_.Label3 = {256, 1, 169, 25, false, "飞机生命： 100", 0xFFFF00, false, 0, 12};
    // This box, from 560 with width 345, runs past the window's right edge at 800.
    layout_.Label4 = {560,      1,     345, 25, false, "Skyrend第3代  made with C++",
                      0xFFC0C0, false, 0,   10};
  }

  // How many pixels of `colour` lie inside and outside a box of the strip
  // above the canvas.
  static std::pair<int, int> countInStrip(const Surface& s, Pixel colour, const LabelControl& box) {
    // Only rows 0..19 are scanned, so a box with y 1 and height 25 counts its 19 rows in the
    // strip; columns past 799 are never counted.
    int inside = 0, outside = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < s.w; ++x) {
        if (s.at(x, y) != colour) continue;
        const bool in = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
        ++(in ? inside : outside);
      }
    }
    return {inside, outside};
  }

  static bool stripIsAll(const Surface& s, Pixel colour) {
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < s.w; ++x) {
        if (s.at(x, y) != colour) return false;
      }
    }
    return true;
  }

  // Declared first, so it starts before the surfaces are built and ends after them.
  SdlSession session_{SdlSession::Mode::Headless};
  Surface canvas_;
  Surface face_;
  WindowLayout layout_;
};

TEST_F(WindowPictureTest, StacksBackgroundCanvasAndVisibleButtons) {
  Surface green(150, 50, 0xFF00FF00);
  Surface small(20, 10, 0xFF0000FF);
  layout_.CM1 = {600, 400, 150, 50, true, &face_};
  layout_.CM2 = {600, 460, 150, 50, false, &green};
  // A 20 by 10 face at y 595 keeps only rows 595..599 inside the window.
  layout_.CM3 = {700, 595, 150, 50, true, &small};  // partly below the window
  WindowPicture picture;
  const Surface& s = picture.compose(canvas_, layout_);

  ASSERT_EQ(s.w, 800);
  ASSERT_EQ(s.h, 600);
  EXPECT_TRUE(stripIsAll(s, kNavy));
  EXPECT_EQ(s.at(0, 20), kCanvas);
  EXPECT_EQ(s.at(799, 599), kCanvas);
  // The face replaces the canvas over the whole box, from 600,400 through 749,449.
  EXPECT_EQ(s.at(600, 400), 0xFFAA0000u);
  EXPECT_EQ(s.at(749, 449), 0xFFAA0000u);
  EXPECT_EQ(s.at(750, 449), kCanvas);
  EXPECT_EQ(s.at(610, 470), kCanvas) << "an invisible button is drawn";
  EXPECT_EQ(s.at(719, 599), 0xFF0000FFu);
  EXPECT_EQ(s.at(720, 599), kCanvas) << "a face smaller than its button is drawn beyond itself";
  EXPECT_EQ(s.at(705, 594), kCanvas);
}

// The button under the pointer is lit, with a bright rim, in the window's
// picture only: the canvas and the face keep their pixels.
TEST_F(WindowPictureTest, ThePointedButtonShowsALitFaceOverTheCanvas) {
  layout_.CM1 = {600, 400, 150, 50, true, &face_};
  layout_.CM2 = {600, 460, 150, 50, true, &face_};
  WindowPicture picture;
  const Surface canvasBefore = canvas_;
  // Only CM2's face is lit: its inside must gain red, and its corner pixel, the rim, must differ
  // from that inside.
  const Surface& lit = picture.compose(canvas_, layout_, Button::CM2);
  EXPECT_EQ(lit.at(620, 420), 0xFFAA0000u) << "only the pointed button is lit";
  const Pixel inside = lit.at(620, 480), rim = lit.at(600, 460);
  EXPECT_GT(inside >> 16 & 0xFF, 0xAAu);
  EXPECT_NE(rim, inside);
  EXPECT_EQ(lit.at(620, 455), kCanvas);
  // The light exists only in the output: the input canvas and face keep their pixels, and the next
  // compose without a pointer shows the plain face.
  EXPECT_EQ(canvas_.px, canvasBefore.px);
  EXPECT_EQ(face_.at(20, 20), 0xFFAA0000u);
  const Surface& unlit = picture.compose(canvas_, layout_);
  EXPECT_EQ(unlit.at(620, 480), 0xFFAA0000u) << "the light goes with the pointer";
}

TEST_F(WindowPictureTest, CanvasCoversTheLabelsAtTheTop) {
  layout_.backY = 0;
  layout_.LABEL1.visible = true;
  WindowPicture picture;
  const Surface& s = picture.compose(canvas_, layout_);
  for (int x = 0; x < 800; ++x) ASSERT_EQ(s.at(x, 5), kCanvas) << x;
}

TEST_F(WindowPictureTest, OpaqueLabelDrawsTextAndBackInsideItsBoxOnly) {
  layout_.LABEL1.visible = true;
  WindowPicture picture;
  const Surface& s = picture.compose(canvas_, layout_);

  const auto [textIn, textOut] = countInStrip(s, 0xFFFF0000, layout_.LABEL1);
  EXPECT_GT(textIn, 10);
  EXPECT_EQ(textOut, 0);
  const auto [backIn, backOut] = countInStrip(s, 0xFF00FF00, layout_.LABEL1);
  // The box has 100 by 19 = 1900 pixels in the strip, so more than 950 must show the green back.
  EXPECT_GT(backIn, 100 * 19 / 2);
  EXPECT_EQ(backOut, 0);
  // Columns 47 and 148 lie just outside the box, which spans 48..147.
  EXPECT_EQ(s.at(47, 5), kNavy);
  EXPECT_EQ(s.at(148, 5), kNavy);
}

TEST_F(WindowPictureTest, TransparentLabelsLeaveTheBackgroundAroundTheText) {
  for (LabelControl* label : {&layout_.Label3, &layout_.Label4}) {
    SCOPED_TRACE(label->caption);
    label->visible = true;
    WindowPicture picture;
    const Surface& s = picture.compose(canvas_, layout_);
    const auto [textIn, textOut] = countInStrip(s, kOpaque | label->textColor, *label);
    EXPECT_GT(textIn, 10);
    EXPECT_EQ(textOut, 0);
    const auto [navyIn, navyOut] = countInStrip(s, kNavy, *label);
    EXPECT_GT(navyIn, textIn) << "the label's background is not transparent";
    // Every strip pixel outside the label's visible box must stay navy. For Label3 that is 16000 -
    // 169*19 = 12789; Label4 is cut to 800 - 560 = 240 columns, giving 16000 - 4560 = 11440.
    EXPECT_EQ(navyOut, 800 * 20 - std::min(label->w, 800 - label->x) * (20 - label->y));
    label->visible = false;
  }
}

TEST_F(WindowPictureTest, InvisibleLabelsDrawNothing) {
  WindowPicture picture;
  EXPECT_TRUE(stripIsAll(picture.compose(canvas_, layout_), kNavy));
}

// The rendered caption is cached: a changed caption must still show.
TEST_F(WindowPictureTest, ChangedCaptionIsRedrawn) {
  layout_.Label3.visible = true;
  WindowPicture picture;
  // These are copies, so the two results can be compared whatever buffer compose hands back.
  const Surface first = picture.compose(canvas_, layout_);
  layout_.Label3.caption = "飞机生命： 99";
  const Surface second = picture.compose(canvas_, layout_);
  EXPECT_NE(first.px, second.px);
  layout_.Label3.caption = "飞机生命： 100";
  // Going back to the old caption must give exactly the first picture again.
  EXPECT_EQ(picture.compose(canvas_, layout_).px, first.px);
}

TEST_F(WindowPictureTest, WithoutFontsLabelsShowOnlyTheirBack) {
  layout_.LABEL1.visible = layout_.Label3.visible = layout_.Label4.visible = true;
  // The font file cannot be opened, so no text can be drawn.
  WindowPicture picture(LabelFontFiles{"/nonexistent/latin.ttf", 0, "", 0});
  const Surface& s = picture.compose(canvas_, layout_);
  // LABEL1's opaque back fills all 1900 of its strip pixels, and every other strip pixel stays
  // navy, so the visible transparent Label3 and Label4 draw nothing.
  EXPECT_EQ(countInStrip(s, 0xFF00FF00, layout_.LABEL1).first, 100 * 19);
  EXPECT_EQ(countInStrip(s, kNavy, layout_.LABEL1).second, 800 * 20 - 100 * 19);
}

}  // namespace
}  // namespace skyrend
