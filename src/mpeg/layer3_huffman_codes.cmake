# Turns the Layer III Huffman code tables (one "x y hlen codeword" or "v w x y hlen codeword"
# line per entry) into a C++ array of code words. Run with -DINPUT=<table file> -DOUTPUT=<cpp>.
file(STRINGS "${INPUT}" lines)
set(rows "")
set(table "")
foreach(line IN LISTS lines)
  if(line MATCHES "^table ([0-9]+) size [0-9]+$")
    set(table "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^([01]) ([01]) ([01]) ([01]) ([0-9]+) ([01]+)$")
    math(EXPR value "8 * ${CMAKE_MATCH_1} + 4 * ${CMAKE_MATCH_2} + 2 * ${CMAKE_MATCH_3} + ${CMAKE_MATCH_4}")
    string(APPEND rows "    {${table}, ${value}, ${CMAKE_MATCH_5}, \"${CMAKE_MATCH_6}\"},\n")
  elseif(line MATCHES "^([0-9]+) ([0-9]+) ([0-9]+) ([01]+)$")
    math(EXPR value "16 * ${CMAKE_MATCH_1} + ${CMAKE_MATCH_2}")
    string(APPEND rows "    {${table}, ${value}, ${CMAKE_MATCH_3}, \"${CMAKE_MATCH_4}\"},\n")
  elseif(NOT line MATCHES "^#" AND NOT line STREQUAL "")
    message(FATAL_ERROR "unexpected line in ${INPUT}: ${line}")
  endif()
endforeach()
file(WRITE "${OUTPUT}.tmp" "\
// Generated from layer3-huffman.txt by layer3_huffman_codes.cmake; do not edit.
// ISO/IEC 11172-3 Table 3-B.7: {table, value (16x+y or 8v+4w+2x+y), length, code word}.
#include \"mpeg/layer3_huffman_tree.h\"

namespace slideshow {

const Layer3HuffmanCode layer3HuffmanCodes[] = {
${rows}};
const int layer3HuffmanCodeCount = sizeof(layer3HuffmanCodes) / sizeof(layer3HuffmanCodes[0]);

}  // namespace slideshow
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
