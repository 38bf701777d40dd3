# cmake -DINPUT=<chunk> -DOUTPUT=<file.cpp> -DSYMBOL=<name> -P EmbedChunk.cmake
# Writes the bytes of INPUT as the C++ array SYMBOL and its length as SYMBOLSize.
file(READ ${INPUT} _hex HEX)
string(LENGTH "${_hex}" _digits)
math(EXPR _size "${_digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
set(_row "")
foreach(_i RANGE 15)
  string(APPEND _row "0x[0-9a-f][0-9a-f],")
endforeach()
string(REGEX REPLACE "(${_row})" "\\1\n  " _bytes "${_bytes}")
get_filename_component(_from ${INPUT} NAME)
file(WRITE ${OUTPUT}
  "// Generated from ${_from}; do not edit.\n"
  "extern const unsigned char ${SYMBOL}[] = {\n  ${_bytes}\n};\n"
  "extern const unsigned int ${SYMBOL}Size = ${_size};\n")
