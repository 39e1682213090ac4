# Each layer exposes only its own folder: its public include root (in the build tree) holds one link,
# <folder> -> the layer's sources, so its headers are named "<folder>/X.h". A layer sees another's headers only
# by linking it, so an include against the direction host -> game -> engine -> spine (backends -> engine) does
# not compile. A third argument (PRIVATE) lends a layer's headers without its library, for code that is linked
# with whichever copy of that layer the program uses. Top-level consumers (tests, benchmarks, fuzzers) may still put the whole tree on their path.
function(lumaro_layer_includes target folder)
  set(scope PUBLIC)
  if(ARGC GREATER 2)
    set(scope ${ARGV2})
  endif()
  string(REPLACE "/" "_" key ${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${key})
  if(NOT EXISTS ${root}/${folder})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()
