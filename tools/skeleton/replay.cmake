# The replay command of lumaro-skeleton: runs reference scenario scripts through our runtime. The library
# is shared with the conformance tests.
add_library(spine_replay STATIC ${CMAKE_CURRENT_LIST_DIR}/ReplayScenario.cpp)
target_include_directories(spine_replay PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(spine_replay PUBLIC spine)
lumaro_warnings(spine_replay)
if(TARGET lumaro-skeleton)
  target_sources(lumaro-skeleton PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Replay.cpp)
  target_link_libraries(lumaro-skeleton PRIVATE spine_replay)
endif()
