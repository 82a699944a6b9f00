# Program ve app.so, bağlandıkları kitaplıklar yoluyla Qt WebEngine'i yüklemez: web motoru ilk web
# sayfasında web görünümü eklentisinin motor kitaplığıyla gelir.
#   cmake -DPROGRAM=... -DUYGULAMA=... -DEKLENTI=... -P web_motoru_bagi.cmake
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${PROGRAM}
  LIBRARIES ${UYGULAMA} ${EKLENTI}
  RESOLVED_DEPENDENCIES_VAR _cozulen
  UNRESOLVED_DEPENDENCIES_VAR _cozulemeyen)
set(_web)
foreach(_k ${_cozulen} ${_cozulemeyen})
  if(_k MATCHES "Qt6WebEngine|Qt6WebChannel|eklenti_web_motoru")
    list(APPEND _web ${_k})
  endif()
endforeach()
if(_web)
  message(FATAL_ERROR "Başlangıçta yüklenen web motoru kitaplıkları: ${_web}")
endif()
list(LENGTH _cozulen _sayi)
message(STATUS "${_sayi} kitaplık, web motoru yok")
