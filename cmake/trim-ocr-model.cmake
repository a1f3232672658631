# The English model the page reads photos with: Debian's (the fast LSTM one
# of tesseract-ocr-eng) without its dictionaries, which values of three hex
# digits never match: 364 KiB gzipped in place of 1.98 MiB, and read as well.
# cmake -DMODEL=eng.traineddata -DOUT=eng.traineddata.gz -DWORK=dir
#       -DCOMBINE=combine_tessdata -DGZIP=gzip -P trim-ocr-model.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY_FILE "${MODEL}" "${WORK}/eng.traineddata")
execute_process(COMMAND "${COMBINE}" -u eng.traineddata eng. WORKING_DIRECTORY "${WORK}"
                OUTPUT_QUIET ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB dictionaries "${WORK}/eng.*-dawg" "${WORK}/eng.traineddata")
file(REMOVE ${dictionaries})
execute_process(COMMAND "${COMBINE}" eng. WORKING_DIRECTORY "${WORK}" OUTPUT_QUIET ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
# -n: no name or time in the header, so that the bytes depend on the model alone.
execute_process(COMMAND "${GZIP}" -n -9 -c eng.traineddata WORKING_DIRECTORY "${WORK}" OUTPUT_FILE "${OUT}"
                COMMAND_ERROR_IS_FATAL ANY)
