# Compiles a file that includes HEADER with the flags FLAGS holds (a library's, written by
# file(GENERATE) in CMakeLists.txt) and checks the outcome against EXPECT: "compiles", or
# "missing" (the compiler stops because it finds no such header: GCC says "No such file",
# Clang "file not found"). Any other failure fails the check too.
#   cmake -DCXX=... -DSTANDARD=-std=c++20 -DFLAGS=lib.cmake -DHEADER=store/store.h
#         -DEXPECT=compiles|missing -DWORK=dir -P check_include.cmake
include(${FLAGS})
file(MAKE_DIRECTORY ${WORK})
# The probe stands in a folder of its own, where no header lies beside it.
set(probe ${WORK}/probe.cpp)
file(WRITE ${probe} "#include \"${HEADER}\"\n")
set(args ${STANDARD} ${options})
foreach(dir IN LISTS includes)
  list(APPEND args -I${dir})
endforeach()
foreach(definition IN LISTS definitions)
  list(APPEND args -D${definition})
endforeach()
execute_process(COMMAND ${CXX} ${args} -fsyntax-only ${probe}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REPLACE ";" " " command "${CXX} ${args} -fsyntax-only ${probe}")

if(EXPECT STREQUAL "compiles")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${HEADER} should compile with these flags and did not:\n${command}\n${output}")
  endif()
elseif(EXPECT STREQUAL "missing")
  if(status EQUAL 0)
    message(FATAL_ERROR "${HEADER} compiled with these flags, against the layers' order:\n${command}")
  endif()
  string(REGEX MATCH "${HEADER}: No such file|'${HEADER}' file not found" refused "${output}")
  if(NOT refused)
    message(FATAL_ERROR "${HEADER} failed for another cause than a missing header:\n${command}\n${output}")
  endif()
  message(STATUS "${HEADER} is not found, as it should not be:\n${output}")
else()
  message(FATAL_ERROR "EXPECT is compiles or missing, not ${EXPECT}")
endif()
