# Every program of the product carries an application manifest that declares it DPI-aware (system-aware):
# it lays its windows out from the resolution the system reports, so the system does not stretch them.
# The manifest stands in the program itself, as resource type 24 (RT_MANIFEST) number 1. Windows reads a
# program's manifest from there before any program.exe.manifest beside it, and so does Wine (measured):
# whatever else a program's manifest must say goes into the same resource.
#
# embed_application_manifest(<target> RESOURCE_SCRIPT <script> [ELEMENTS <file>]): writes <target>'s
# manifest at build time, with the elements in <file> (made by the build) after the settings, as
# application.manifest in a folder of the target's own, where the target's resource script finds it:
#   CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST "application.manifest"
# One script a program: the linker would merge the resources of several into one table sorted in an
# order of its own, in which a loader's search misses named resources (measured under Wine).
set(APPLICATION_MANIFEST_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/application.manifest.in)
set(APPLICATION_MANIFEST_WRITER ${CMAKE_CURRENT_LIST_DIR}/write_application_manifest.cmake)

function(embed_application_manifest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "RESOURCE_SCRIPT;ELEMENTS" "")
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest)
  set(manifest ${folder}/application.manifest)
  add_custom_command(OUTPUT ${manifest}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${APPLICATION_MANIFEST_TEMPLATE} -DOUTPUT=${manifest} -DNAME=${name}
            -DARCHITECTURE=${ARCHITECTURE} -DVERSION=${PROJECT_VERSION} -DELEMENTS_FILE=${arg_ELEMENTS}
            -P ${APPLICATION_MANIFEST_WRITER}
    DEPENDS ${APPLICATION_MANIFEST_TEMPLATE} ${APPLICATION_MANIFEST_WRITER} ${arg_ELEMENTS}
    COMMENT "Writing the application manifest of ${target}"
    VERBATIM)
  target_include_directories(${target} PRIVATE ${folder})
  # The script names the manifest as a resource's file, which is no include the build learns of.
  set_property(SOURCE ${arg_RESOURCE_SCRIPT} APPEND PROPERTY OBJECT_DEPENDS ${manifest})
endfunction()
