# cmake -DGZIP=gzip -DIN=file -DOUT=file.gz -P gzip.cmake: compresses IN into OUT at the
# highest level, without the name or time stamp.
execute_process(COMMAND ${GZIP} -9 -n -c ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "gzip ${IN}: ${rc}")
endif()
