# The product's version, defined once as the project's VERSION. The resource scripts take it from the
# generated product_version.h (target product_version; a generated header must be there before a
# script's first build, when the build does not yet know what the script includes, so each script names
# PRODUCT_VERSION_HEADER among its OBJECT_DEPENDS), the setup program from PRODUCT_VERSION_TEXT and the
# project's version numbers.

# "1.00": the minor number always in two digits, as the programs and the setup show it.
if(PROJECT_VERSION_MINOR LESS 10)
  set(PRODUCT_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.0${PROJECT_VERSION_MINOR}")
else()
  set(PRODUCT_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
endif()

set(product_version_folder ${CMAKE_BINARY_DIR}/product_version)
set(PRODUCT_VERSION_HEADER ${product_version_folder}/product_version.h)
configure_file(${CMAKE_CURRENT_LIST_DIR}/product_version.h.in ${PRODUCT_VERSION_HEADER} @ONLY)
add_library(product_version INTERFACE)
target_include_directories(product_version INTERFACE ${product_version_folder})
