# The framework's own pack and its sounds, made from content/tovralib into an assets folder (where
# a program looks for its packaged files, beside its executable). Each program builds it into an
# assets folder of its own, so that no program reads another's packs.
function(arcade_framework_pack assets_dir)
  file(GLOB tovralib_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/tovralib/*)
  add_custom_command(
    OUTPUT ${assets_dir}/Data/tovralib.dat
    COMMAND arcade-respack ${CMAKE_SOURCE_DIR}/content/tovralib ${assets_dir}/Data/tovralib.dat
            --sounds ${assets_dir}
    DEPENDS arcade-respack ${tovralib_sources}
    COMMENT "Building the framework pack tovralib.dat in ${assets_dir}"
    VERBATIM)
endfunction()
