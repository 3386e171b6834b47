# Installs the build at BUILD_DIR under WORK_DIR/install, then configures, builds and runs the
# project at SOURCE_DIR against it through find_package(zarni), with the compiler CXX and the
# compile and link flags FLAGS of the build; and runs the installed zarni-host by its bare name,
# as its --help shows, with the install's program folder on PATH.
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE code)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "failed (${code}): ${ARGN}")
    endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/install)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(installed include/zarni/zarni.h)
    if(NOT EXISTS ${prefix}/${installed})
        message(FATAL_ERROR "not installed: ${installed}")
    endif()
endforeach()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/zarni_consumer)

file(MAKE_DIRECTORY ${WORK_DIR}/elsewhere)
execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${prefix}/bin:$ENV{PATH}"
                    zarni-host --quiet --order 21 --print
                WORKING_DIRECTORY ${WORK_DIR}/elsewhere
                RESULT_VARIABLE code OUTPUT_VARIABLE taps ERROR_VARIABLE reason)
string(REGEX MATCHALL "\n" lines "${taps}")
list(LENGTH lines count)
if(NOT code EQUAL 0 OR NOT count EQUAL 21)
    message(FATAL_ERROR "the installed zarni-host (${code}, ${count} lines): ${reason}")
endif()
