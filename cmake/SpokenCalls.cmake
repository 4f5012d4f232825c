# Renders the spoken combo calls (a chain of 2 to 6 combo steps) with espeak-ng at build time
# and embeds the recordings into the game library, so the game ships no sound files.
find_program(GLOWTILE_ESPEAK_NG espeak-ng)
if(NOT GLOWTILE_ESPEAK_NG OR NOT EXISTS "${GLOWTILE_ESPEAK_NG}")
  message(FATAL_ERROR
    "espeak-ng was not found. It speaks the combo calls into the game at build time. "
    "Install the Debian package espeak-ng (scripts/setup installs every package the game needs).")
endif()

# The words, in combo order; the combo badges show the same words.
set(GLOWTILE_COMBO_CALLS "Good" "Great" "Excellent" "Amazing" "Unbelievable")

set(speech_dir "${CMAKE_BINARY_DIR}/generated/content")
set(speech_wavs "")
set(index 0)
foreach(word IN LISTS GLOWTILE_COMBO_CALLS)
  set(wav "${speech_dir}/ComboCall${index}.wav")
  add_custom_command(
    OUTPUT "${wav}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${speech_dir}"
    COMMAND "${GLOWTILE_ESPEAK_NG}" -v en-us+m3 -s 150 -p 58 -a 180 -w "${wav}" "${word}!"
    COMMENT "Speaking the combo call \"${word}\""
    VERBATIM)
  list(APPEND speech_wavs "${wav}")
  math(EXPR index "${index} + 1")
endforeach()

# Lists travel to the script with '|' between items, which no shell or CMake list splits.
string(REPLACE ";" "|" speech_wav_arg "${speech_wavs}")
string(REPLACE ";" "|" speech_text_arg "${GLOWTILE_COMBO_CALLS}")
set(speech_source "${speech_dir}/SpokenCallRecordings.cpp")
add_custom_command(
  OUTPUT "${speech_source}"
  COMMAND "${CMAKE_COMMAND}" "-DOUTPUT=${speech_source}" "-DWAVS=${speech_wav_arg}" "-DTEXTS=${speech_text_arg}"
          -P "${PROJECT_SOURCE_DIR}/cmake/EmbedSpeech.cmake"
  DEPENDS ${speech_wavs} "${PROJECT_SOURCE_DIR}/cmake/EmbedSpeech.cmake"
  COMMENT "Embedding the spoken combo calls"
  VERBATIM)
target_sources(glowtile_content_sound PRIVATE "${speech_source}")
