#!/bin/sh
# The stand-in of a test that cannot run on this machine (cmake/wine_tests.cmake): says why, and exits
# with the code that CTest counts as "not run".
echo "not run: $1"
exit 77
