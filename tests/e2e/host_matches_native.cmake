# Runs zarni-host with the same arguments on the native module and, under the emulator, on the
# Windows module, each in a directory of its own; fails unless both print the same text and write
# the same files (relative to those directories):
#   TEXT_FILES    the same lines, each ending in CR LF in the Windows run and in LF natively
#   STATE_FILES   the same bytes but for the output path, which each platform spells its own way
# Lists are comma-separated.
separate_arguments(args UNIX_COMMAND "${ARGS}")
string(REPLACE "," ";" text_files "${TEXT_FILES}")
string(REPLACE "," ";" state_files "${STATE_FILES}")
file(REMOVE_RECURSE ${WORK}/native ${WORK}/cross)
file(MAKE_DIRECTORY ${WORK}/native ${WORK}/cross)
execute_process(COMMAND ${NATIVE_HOST} --module ${NATIVE_MODULE} ${args} WORKING_DIRECTORY ${WORK}/native
                OUTPUT_VARIABLE native_out RESULT_VARIABLE native_rc)
execute_process(COMMAND ${EMULATOR} ${CROSS_HOST} --module ${CROSS_MODULE} ${args}
                WORKING_DIRECTORY ${WORK}/cross OUTPUT_VARIABLE cross_out RESULT_VARIABLE cross_rc)
if(NOT native_rc EQUAL cross_rc)
    message(FATAL_ERROR "native exit ${native_rc}, cross exit ${cross_rc}")
endif()
string(REPLACE "\r" "" cross_out "${cross_out}")
if(native_out STREQUAL "" OR NOT native_out STREQUAL cross_out)
    message(FATAL_ERROR "outputs differ\nnative:\n${native_out}\ncross:\n${cross_out}")
endif()

foreach(name IN LISTS text_files state_files)
    if(NOT EXISTS ${WORK}/native/${name} OR NOT EXISTS ${WORK}/cross/${name})
        message(FATAL_ERROR "${name} was not written by both runs")
    endif()
endforeach()

foreach(name IN LISTS text_files)
    file(READ ${WORK}/native/${name} native_text HEX)
    file(READ ${WORK}/cross/${name} cross_text HEX)
    # Every LF of the Windows file follows a CR; without the CRs both are the same.
    string(REGEX MATCHALL "(..)" native_bytes "${native_text}")
    string(REGEX MATCHALL "(..)" cross_bytes "${cross_text}")
    string(REPLACE ";" "" native_hex "${native_bytes}")
    set(cross_hex "")
    set(prev "")
    foreach(byte IN LISTS cross_bytes)
        if(byte STREQUAL "0a" AND NOT prev STREQUAL "0d")
            message(FATAL_ERROR "${name}: a line of the Windows run does not end in CR LF")
        endif()
        if(NOT byte STREQUAL "0d")
            string(APPEND cross_hex "${byte}")
        endif()
        set(prev "${byte}")
    endforeach()
    if(native_hex STREQUAL "" OR NOT native_hex STREQUAL cross_hex)
        message(FATAL_ERROR "${name}: the lines differ between the native and the Windows run")
    endif()
endforeach()

# The output path with the length word before it and the zeros that fill its field, in each
# platform's spelling.
function(path_pattern path out)
    string(HEX "${path}" hex)
    set(${out} "........${hex}(00)*" PARENT_SCOPE)
endfunction()
file(TO_NATIVE_PATH "${WORK}/native/IROut.txt" native_path)
string(REPLACE "/" "\\" cross_path "Z:${WORK}/cross/IROut.txt")
path_pattern("${native_path}" native_pattern)
path_pattern("${cross_path}" cross_pattern)
foreach(name IN LISTS state_files)
    file(READ ${WORK}/native/${name} native_state HEX)
    file(READ ${WORK}/cross/${name} cross_state HEX)
    string(REGEX REPLACE "${native_pattern}" "[path]" native_state "${native_state}")
    string(REGEX REPLACE "${cross_pattern}" "[path]" cross_state "${cross_state}")
    if(NOT native_state MATCHES "\\[path\\]" OR NOT native_state STREQUAL cross_state)
        message(FATAL_ERROR "${name} differs between the native and the Windows run")
    endif()
endforeach()
