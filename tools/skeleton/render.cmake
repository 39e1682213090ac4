# The render command of lumaro-skeleton: one pose of a skeleton drawn into a PNG by the offscreen renderer.
if(TARGET lumaro-skeleton AND TARGET stage_sdl)
  target_sources(lumaro-skeleton PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Render.cpp)
  target_link_libraries(lumaro-skeleton PRIVATE stage_sdl stage)
elseif(TARGET lumaro-skeleton)
  target_compile_definitions(lumaro-skeleton PRIVATE LUMARO_NO_RENDER)
endif()

# The command end to end: a real export drawn to a picture; a clear refusal of an animation it lacks.
if(TARGET lumaro-skeleton AND TARGET stage_sdl AND LUMARO_TESTS)
  set(SKELETON_EXAMPLES ${LUMARO_SHARED_DIR}/formats/spine-ref/examples)
  add_test(NAME skeleton_render_draws_an_export
    COMMAND lumaro-skeleton render ${SKELETON_EXAMPLES}/raptor-pro.json ${SKELETON_EXAMPLES}/raptor.atlas
      --anim walk --time 0.5 --size 512 --out ${CMAKE_CURRENT_BINARY_DIR}/raptor-walk.png)
  set_tests_properties(skeleton_render_draws_an_export PROPERTIES
    PASS_REGULAR_EXPRESSION "raptor-walk.png: 512x[0-9]+ pixels, [1-9][0-9]* draw calls, [1-9][0-9]* triangles")
  add_test(NAME skeleton_render_rejects_an_unknown_animation
    COMMAND lumaro-skeleton render ${SKELETON_EXAMPLES}/raptor-pro.json ${SKELETON_EXAMPLES}/raptor.atlas
      --anim fly --time 0 --out ${CMAKE_CURRENT_BINARY_DIR}/never.png)
  set_tests_properties(skeleton_render_rejects_an_unknown_animation PROPERTIES
    PASS_REGULAR_EXPRESSION "has no animation 'fly'")
  set_tests_properties(skeleton_render_draws_an_export skeleton_render_rejects_an_unknown_animation
    PROPERTIES LABELS e2e)
  if(NOT LUMARO_HAVE_REFERENCE_DATA)
    set_tests_properties(skeleton_render_draws_an_export skeleton_render_rejects_an_unknown_animation
      PROPERTIES DISABLED TRUE)
  endif()
endif()
