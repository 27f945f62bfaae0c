# The hash of the code that decides how a level plays (src/engine and src/game), for the
# fingerprint a replay carries (replay_file.h): a build whose game code changed refuses the
# replays of another.
#
# Included by the top-level CMakeLists.txt, it defines mudhaul_replay_code_hash(TARGET), which
# adds to TARGET one generated source, replay_code_hash.cpp, defining mh::app::gameCodeHash()
# (replay_code_hash.h). The source is written again whenever one of the hashed files changes,
# and it is the only file that is compiled again for it. Run as a script
# (cmake -DLIST=... -DROOT=... -DOUT=... -P replay_code_hash.cmake), it writes that source.

if(CMAKE_SCRIPT_MODE_FILE)
  # The list holds one absolute path a line; each file counts with its path below ROOT, so that
  # two checkouts of the same code in different folders agree.
  file(STRINGS "${LIST}" files)
  set(digests "")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH relative "${ROOT}" "${file}")
    file(SHA256 "${file}" digest)
    string(APPEND digests "${relative} ${digest}\n")
  endforeach()
  string(SHA256 hash "${digests}")
  string(SUBSTRING "${hash}" 0 16 hash)
  file(WRITE "${OUT}"
    "// Written by src/app/replay_code_hash.cmake from the sources of src/engine and src/game.\n"
    "#include \"app/replay_code_hash.h\"\n\n"
    "namespace mh::app {\n\n"
    "std::string_view gameCodeHash() noexcept { return \"${hash}\"; }\n\n"
    "}  // namespace mh::app\n")
  return()
endif()

function(mudhaul_replay_code_hash target)
  file(GLOB_RECURSE hashed CONFIGURE_DEPENDS
    ${MUDHAUL_SRC}/engine/*.h ${MUDHAUL_SRC}/engine/*.cpp
    ${MUDHAUL_SRC}/game/*.h ${MUDHAUL_SRC}/game/*.cpp)
  list(SORT hashed)
  set(list_file ${CMAKE_BINARY_DIR}/replay_code_hash.list)
  list(JOIN hashed "\n" lines)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${lines}\n")
  set(out ${CMAKE_BINARY_DIR}/generated/replay_code_hash.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DROOT=${MUDHAUL_SRC} -DOUT=${out}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${hashed} ${list_file} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Hashing the game code for the replays' fingerprint"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
