# The record key: the 44 bytes that scramble the record files (saves) and the packaged archives.
# It is obfuscation, not protection. The game is compiled with it (MyConfig::RecordKey) and the
# content builder scrambles the packs with the same value (arcade-pack --scramble --key
# ${ARCADE_RECORD_KEY}); change it here or with -DARCADE_RECORD_KEY=...
set(ARCADE_RECORD_KEY
    "BB29C030C9D5D2C1DA3CBBAB4F0C335AA1F13537A05C239B5CD47B5627DF973BB51B05B6B4B20AF6788C70F1"
    CACHE STRING "Record key: 88 hex digits (44 bytes)")
string(LENGTH "${ARCADE_RECORD_KEY}" arcade_record_key_length)
if(NOT arcade_record_key_length EQUAL 88 OR NOT ARCADE_RECORD_KEY MATCHES "^[0-9A-Fa-f]+$")
  message(FATAL_ERROR "ARCADE_RECORD_KEY must be 88 hex digits (44 bytes)")
endif()
