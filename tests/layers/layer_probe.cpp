// Built only by the layers test, which expects it to fail: the enemies may
// use the shell below them, but a folder above them is out of their sight.
#include "enemies/wave_script.h"
#include "flow/stage_flow.h"
