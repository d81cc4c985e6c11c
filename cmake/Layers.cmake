# Each source folder is an object library inside its layer; a layer is one static library.
# Sources are globbed so that adding a file needs no edit here.

set(ARCADE_SRC_DIR ${CMAKE_SOURCE_DIR}/src)

# A layer's objects serve the programs linked at link time and those linked as usual alike.
function(arcade_fat_lto_objects target)
  if(ARCADE_LTO)
    set_target_properties(${target} PROPERTIES INTERPROCEDURAL_OPTIMIZATION ON)
    target_compile_options(${target} PRIVATE -ffat-lto-objects)
  endif()
endfunction()

# arcade_layer(<layer> FOLDERS <folder>... DEPENDS <lib>...)
function(arcade_layer layer)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPENDS" ${ARGN})
  set(objects)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARCADE_SRC_DIR}/${folder}/*.cpp)
    if(sources)
      add_library(${folder}_obj OBJECT ${sources})
      arcade_fat_lto_objects(${folder}_obj)
      target_include_directories(${folder}_obj PUBLIC ${ARCADE_SRC_DIR})
      target_link_libraries(${folder}_obj PUBLIC ${ARG_DEPENDS})
      list(APPEND objects $<TARGET_OBJECTS:${folder}_obj>)
    endif()
  endforeach()
  if(objects)
    add_library(${layer} STATIC ${objects})
    arcade_link_time_optimised(${layer})  # archived with the compiler's archiver
    target_include_directories(${layer} PUBLIC ${ARCADE_SRC_DIR})
    target_link_libraries(${layer} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(${layer} INTERFACE)
    target_include_directories(${layer} INTERFACE ${ARCADE_SRC_DIR})
    target_link_libraries(${layer} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()
