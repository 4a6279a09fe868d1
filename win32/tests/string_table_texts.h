// The texts of the string table tests' own program (string_table_tests.rc).
#pragma once

#define IDS_PLAIN 1
#define IDS_IN_ORDER 2
#define IDS_REORDERED 3
#define IDS_PERCENT_SIGNS 4
#define IDS_QUOTED_PATH 5
