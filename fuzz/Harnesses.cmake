# The fuzz harnesses and the libraries each one's code lives in. Included by fuzz/ (the
# libFuzzer build, scripts/fuzz) and by tests/fuzz/ (the normal build replaying the saved inputs).
set(SKILLORY_FUZZ_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(skillory_fuzz_harnesses ini date ics memo template csv xlsx xml dbf)
set(skillory_fuzz_libs_ini skillory_fuzz_check)
set(skillory_fuzz_libs_date skillory_fuzz_check)
set(skillory_fuzz_libs_ics skillory_fuzz_check)
set(skillory_fuzz_libs_memo skillory_fuzz_check skillory_reports)
set(skillory_fuzz_libs_template skillory_fuzz_check skillory_reports)
set(skillory_fuzz_libs_csv skillory_fuzz_tables)
set(skillory_fuzz_libs_xlsx skillory_fuzz_tables)
set(skillory_fuzz_libs_xml skillory_fuzz_tables)
set(skillory_fuzz_libs_dbf skillory_fuzz_tables)

# What the harnesses share: the property check and scratch files, and the import round trips.
function(skillory_fuzz_support_libraries)
  add_library(skillory_fuzz_check STATIC "${SKILLORY_FUZZ_DIR}/FuzzCheck.cpp" "${SKILLORY_FUZZ_DIR}/ScratchFiles.cpp")
  target_include_directories(skillory_fuzz_check PUBLIC "${SKILLORY_FUZZ_DIR}")
  target_link_libraries(skillory_fuzz_check PUBLIC skillory_core)
  add_library(skillory_fuzz_tables STATIC "${SKILLORY_FUZZ_DIR}/SourceTables.cpp")
  target_link_libraries(skillory_fuzz_tables PUBLIC skillory_fuzz_check skillory_exchange)
endfunction()
