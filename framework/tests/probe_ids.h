// Numbers of the probe classes' resources and commands.
#pragma once

#define IDR_PROBE 300

#define ID_PROBE_VIEW_DOC_FRAME_APP 1001
#define ID_PROBE_DOC_FRAME_APP 1002
#define ID_PROBE_FRAME_APP 1003
#define ID_PROBE_APP 1004
#define ID_PROBE_NOBODY 1005
#define ID_PROBE_BASE_VIEW_ONLY 1006
#define ID_PROBE_BOTH_VIEWS 1007
#define ID_PROBE_DISABLED 1008
#define ID_PROBE_CLOSE_FRAME 1009
