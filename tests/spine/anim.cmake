# Animation, animation state and conformance tests of the skeletal runtime.
if(NOT TARGET spine_replay)
  include(${PROJECT_SOURCE_DIR}/tools/skeleton/replay.cmake)
endif()

file(GLOB SPINE_ANIM_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/Anim*Test.cpp)
if(SPINE_ANIM_TESTS)
  lumaro_test(spine_anim_tests LABEL unit SOURCES ${SPINE_ANIM_TESTS} LIBS spine)
endif()

file(GLOB SPINE_CONFORMANCE_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/Conformance*Test.cpp)
lumaro_test(spine_conformance_tests LABEL conformance
  SOURCES ${SPINE_CONFORMANCE_TESTS} ${CMAKE_CURRENT_LIST_DIR}/ConformanceCompare.cpp
  LIBS spine_replay)
