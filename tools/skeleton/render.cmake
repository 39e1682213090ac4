# The render command of lumaro-skeleton: one pose of a skeleton drawn into a PNG by the offscreen renderer.
if(TARGET lumaro-skeleton AND TARGET stage_sdl)
  target_sources(lumaro-skeleton PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Render.cpp)
  target_link_libraries(lumaro-skeleton PRIVATE stage_sdl stage)
elseif(TARGET lumaro-skeleton)
  target_compile_definitions(lumaro-skeleton PRIVATE LUMARO_NO_RENDER)
endif()
