# Writes a C++ source that holds the bytes of the given files, in order, as
# qorm::host::EmbeddedFile entries. Called at build time:
#   cmake -DOUTPUT=x.cpp -DBASE=dir -DFILES="a;b" -DSYMBOL=name -P embed_files.cmake
set(_out "// Generated at build time; do not edit.\n#include \"host/embedded_files.h\"\n\nnamespace qorm::host {\nnamespace {\n")
set(_entries "")
set(_i 0)
foreach(_f IN LISTS FILES)
  file(READ "${_f}" _hex HEX)
  file(SIZE "${_f}" _size)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
  file(RELATIVE_PATH _rel "${BASE}" "${_f}")
  string(APPEND _out "const unsigned char k${SYMBOL}${_i}[] = {${_bytes} 0};\n")
  string(APPEND _entries "    {\"${_rel}\", reinterpret_cast<const char*>(k${SYMBOL}${_i}), ${_size}},\n")
  math(EXPR _i "${_i} + 1")
endforeach()
string(APPEND _out "}  // namespace\n\nconst std::vector<EmbeddedFile>& ${SYMBOL}() {\n  static const std::vector<EmbeddedFile> files = {\n${_entries}  };\n  return files;\n}\n\n}  // namespace qorm::host\n")
file(WRITE "${OUTPUT}.tmp" "${_out}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
