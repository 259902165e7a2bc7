# Turns a UTF-8 text with LF line ends into the Shift-JIS (code page 932) text with CR LF line
# ends that the program reads and writes. Run as: cmake -DINPUT=... -DOUTPUT=... -P this file.
# A character that code page 932 cannot hold stops the build rather than being dropped.
cmake_minimum_required(VERSION 3.25)

file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
if(NOT text MATCHES "\n$")
    string(APPEND text "\n")
endif()
string(REPLACE "\n" "\r\n" text "${text}")

set(crlf "${OUTPUT}.utf8-crlf")
file(WRITE "${crlf}" "${text}")
execute_process(
    COMMAND iconv -f UTF-8 -t CP932 "${crlf}"
    OUTPUT_FILE "${OUTPUT}.partial"
    RESULT_VARIABLE failed
    ERROR_VARIABLE message)
file(REMOVE "${crlf}")
if(failed)
    file(REMOVE "${OUTPUT}.partial")
    message(FATAL_ERROR "${INPUT} does not convert to code page 932: ${message}")
endif()
file(RENAME "${OUTPUT}.partial" "${OUTPUT}")
