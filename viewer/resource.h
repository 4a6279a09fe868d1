// Numbers of the viewer's resources and commands.
#pragma once

#define IDD_ABOUTBOX 100
#define IDR_MAINFRAME 128
#define IDI_DOCUMENT 129

#define ID_MODEL_TRIANGLE_STRIP 32771
#define ID_MODEL_LINE_STRIP 32772
#define ID_MODEL_POINTS 32773
#define ID_ROTATION_90 32774
#define ID_ROTATION_45 32775
#define ID_ROTATION_15 32776
#define ID_ROTATION_0 32777
// Prompts that stand in the string table without a command of their own.
#define IDS_ROTATION_MINUS5_PROMPT 32778
#define IDS_ROTATION_MINUS30_PROMPT 32780
#define ID_ROTATION_MINUS5 32781
#define ID_ROTATION_MINUS15 32782
#define ID_ROTATION_MINUS30 32783
