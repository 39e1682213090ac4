# Animation, animation state and conformance tests of the skeletal runtime.
file(GLOB SPINE_ANIM_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/Anim*Test.cpp)
lumaro_test(spine_anim_tests LABEL unit SOURCES ${SPINE_ANIM_TESTS} LIBS spine)

file(GLOB SPINE_CONFORMANCE_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/Conformance*Test.cpp)
lumaro_test(spine_conformance_tests LABEL conformance
  SOURCES ${SPINE_CONFORMANCE_TESTS} ${CMAKE_CURRENT_LIST_DIR}/ConformanceCompare.cpp
  LIBS spine_replay)

# The command line end to end: a reference file in, our records out; and a clear failure for a bad file.
set(SPINE_REF_DIR ${LUMARO_SHARED_DIR}/formats/spine-ref)
add_test(NAME skeleton_replay_writes_records
  COMMAND lumaro-skeleton replay ${SPINE_REF_DIR}/spineboy-ess-loop-walk.json
    --out ${CMAKE_CURRENT_BINARY_DIR}/replay-loop-walk.json)
add_test(NAME skeleton_replay_rejects_a_missing_file
  COMMAND lumaro-skeleton replay ${CMAKE_CURRENT_BINARY_DIR}/no-such-scenario.json)
set_tests_properties(skeleton_replay_rejects_a_missing_file PROPERTIES
  PASS_REGULAR_EXPRESSION "replay: cannot read .*no-such-scenario.json")
set_tests_properties(skeleton_replay_writes_records skeleton_replay_rejects_a_missing_file
  PROPERTIES LABELS conformance)
if(NOT LUMARO_HAVE_REFERENCE_DATA)
  set_tests_properties(skeleton_replay_writes_records PROPERTIES DISABLED TRUE)
endif()
