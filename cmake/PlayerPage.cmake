# Writes the one-file player: the page in TILBEX_TEMPLATE with the module's
# script TILBEX_MODULE inlined at its /*TILBEX-MODULE*/ mark, to TILBEX_OUTPUT.
file(READ "${TILBEX_TEMPLATE}" page)
file(READ "${TILBEX_MODULE}" module)
string(FIND "${module}" "</script" closing)
if(NOT closing EQUAL -1)
  message(FATAL_ERROR "the module's script holds </script and cannot be inlined")
endif()
string(REPLACE "/*TILBEX-MODULE*/" "${module}" page "${page}")
file(WRITE "${TILBEX_OUTPUT}" "${page}")
