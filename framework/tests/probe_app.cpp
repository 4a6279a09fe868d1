// The test program's application object: made during static initialisation as a program's would be;
// its message loop never runs.
#include "probe_classes.h"

ProbeApp theApp;
