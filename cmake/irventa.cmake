# One static library per src/ folder, named irventa_<folder>, built from every .cpp in it.
# A folder with no sources yet is an interface library, so the rest of the build still links.
function(irventa_folder_library folder)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(_sources)
    add_library(irventa_${folder} STATIC ${_sources})
    target_include_directories(irventa_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  else()
    add_library(irventa_${folder} INTERFACE)
    target_include_directories(irventa_${folder} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  endif()
endfunction()

# A GoogleTest executable from every .cpp in tests/<name>/ (called from tests/) or in the
# calling folder, registered with CTest.
# Tests run in the run directory, so the generated assets are at hand.
function(irventa_test_folder name)
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(IS_DIRECTORY ${_dir}/${name})
    set(_dir ${_dir}/${name})
  endif()
  file(GLOB _sources CONFIGURE_DEPENDS ${_dir}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(test_${name} ${_sources})
  target_link_libraries(test_${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  # The tests read the run directory's generated files.
  foreach(asset irventa_pictures irventa_sounds irventa_data)
    if(TARGET ${asset})
      add_dependencies(test_${name} ${asset})
    endif()
  endforeach()
  gtest_discover_tests(test_${name} WORKING_DIRECTORY ${IRVENTA_RUN_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS ${name})
endfunction()
