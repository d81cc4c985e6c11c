# Runs make_vectors.py and compares its output with the committed vectors.txt.
execute_process(COMMAND ${PYTHON} ${DIR}/make_vectors.py OUTPUT_VARIABLE generated RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_vectors.py failed (${rc})")
endif()
file(READ ${DIR}/vectors.txt committed)
if(NOT generated STREQUAL committed)
  message(FATAL_ERROR "vectors.txt differs from what make_vectors.py prints; run it again")
endif()
