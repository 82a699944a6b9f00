# Ortak derleme ayarları ve test yardımcıları.

# Sanitizer yapısı: ASan + UBSan. clang'la (CI'nın ve fuzz komutlarının yapısı) kitaplıklar libFuzzer
# kapsam bilgisiyle de derlenir ve aynı yapı fuzz hedeflerini de bağlar (LORBEK_FUZZ): testler ve
# fuzz programları tek derlemenin kitaplıklarını paylaşır. Kapsam kancalarının boş karşılıklarını
# ASan'ın çalışma kitaplığı verir; libFuzzer'sız test programları da bağlanır.
if(LORBEK_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "LORBEK_FUZZ clang ister (CC=clang CXX=clang++).")
endif()
if(LORBEK_SANITIZE OR LORBEK_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # UBSan'ın "function" denetimi kapalı: clang 14 onu coroutine'lerde derleyemiyor ("Cannot
  # represent a difference across sections").
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fno-sanitize=function)
  endif()
endif()
if(LORBEK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Kendi kodumuz: uyarılar hata sayılır.
#
# Önceden derlenmiş başlık varsayılan olarak kapalı. JSON ve Boost ağır başlıkları artık yalnız
# onları kullanan kaynaklara giriyor; geriye kalan Qt/std/gtest başlığının .gch dosyası her
# kaynakta yeniden yüklenirken kazandırdığından uzun sürüyor (bir test hedefinde başlıksız 257 sn,
# Qt+gtest başlığıyla 338 sn, eski JSON+Boost'lu başlıkla 432 sn işlemci zamanı).
option(LORBEK_PCH "Önceden derlenmiş başlıklar" OFF)
# Toplu derleme: bir hedefin kaynakları en çok sekizer (iyileştirmesiz derlenen testlerde ve
# galeride on altışar) tek derleme biriminde derlenir. Qt, std, JSON ve gtest başlıkları her
# kaynakta yeniden ayrıştırılmaz: bir test kaynağı tek başına 19 sn, on altılı birimin içinde 2 sn
# işlemci zamanı tutar (başlıkların payı birim başına 17 sn). Birim sayısı aynı kalarak birimler
# eşite yakın boyludur (CMake'in bölüşünde 17 kaynak 8+8+1 olur, burada 6+6+5): yapının sonunda
# tek çekirdeğin beklediği en uzun birim kısalır. Bir kaynağın adsız ad alanındaki adlar hedefin
# diğer kaynaklarındakilerle çakışmamalıdır (scripts/yerel_adlar.py).
option(LORBEK_TOPLU "Toplu (unity) derleme" ON)
set(LORBEK_TOPLU_BOYU 8)
set(LORBEK_TEST_TOPLU_BOYU 16)
# Sanitizer yapısı iyileştirmesizdir: kitaplıklarda da başlıkların payı ağır basar, birimler
# testlerinki kadar büyük.
if(LORBEK_SANITIZE OR LORBEK_FUZZ)
  set(LORBEK_TOPLU_BOYU ${LORBEK_TEST_TOPLU_BOYU})
endif()

# Hedefin toplu birimlerini en çok `en_cok` kaynaklık, eşit boylu birimlere böler (kaynakları
# eklendikten sonra çağrılır).
function(lorbek_toplu_boyu hedef en_cok)
  get_target_property(_kaynaklar ${hedef} SOURCES)
  list(FILTER _kaynaklar INCLUDE REGEX "\\.(cpp|cxx|cc|c)$")
  set(_sayi 0)
  foreach(_k ${_kaynaklar})
    get_source_file_property(_disarida ${_k} SKIP_UNITY_BUILD_INCLUSION)
    if(NOT _disarida)
      math(EXPR _sayi "${_sayi} + 1")
    endif()
  endforeach()
  if(_sayi EQUAL 0)
    return()
  endif()
  math(EXPR _birim "(${_sayi} + ${en_cok} - 1) / ${en_cok}")
  math(EXPR _boy "(${_sayi} + ${_birim} - 1) / ${_birim}")
  set_target_properties(${hedef} PROPERTIES UNITY_BUILD_BATCH_SIZE ${_boy})
endfunction()

function(lorbek_uyarilar hedef)
  target_compile_options(${hedef} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  if(LORBEK_TOPLU)
    set_target_properties(${hedef} PROPERTIES UNITY_BUILD ON)
    lorbek_toplu_boyu(${hedef} ${LORBEK_TOPLU_BOYU})
    # Adsız ad alanındaki bir türden türeyen gtest sınıfları, kaynak toplu birimin asıl dosyası
    # olmadığında bu uyarıyı verir; tek birimde zararsızdır.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${hedef} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  get_target_property(_kaynaklar ${hedef} SOURCES)
  list(FILTER _kaynaklar INCLUDE REGEX "\\.cpp$")
  list(LENGTH _kaynaklar _kaynak_sayisi)
  if(LORBEK_PCH AND _kaynak_sayisi GREATER_EQUAL 6)
    target_precompile_headers(${hedef} PRIVATE
      <QString> <QStringList> <QByteArray> <QVariant>
      <functional> <memory> <optional> <string> <vector> <map>)
  endif()
endfunction()

# Bir klasördeki *_test.cpp dosyalarından (ya da verilen KAYNAKLAR'dan) tek bir test programı yapar.
#   lorbek_testler(AD ad KLASOR klasor KITAPLIKLAR lib...)
function(lorbek_testler)
  cmake_parse_arguments(T "HIZLI_KDF" "AD;KLASOR" "KITAPLIKLAR;KAYNAKLAR;EK_KAYNAKLAR" ${ARGN})
  if(T_KAYNAKLAR)
    set(_kaynaklar ${T_KAYNAKLAR})
  else()
    file(GLOB_RECURSE _kaynaklar CONFIGURE_DEPENDS ${T_KLASOR}/*_test.cpp)
  endif()
  if(NOT _kaynaklar)
    return()
  endif()
  add_executable(${T_AD} ${_kaynaklar} ${T_EK_KAYNAKLAR} ${PROJECT_SOURCE_DIR}/testdestek/ana.cpp)
  lorbek_uyarilar(${T_AD})
  list(LENGTH _kaynaklar _test_sayisi)
  if(LORBEK_PCH AND _test_sayisi GREATER_EQUAL 5)
    target_precompile_headers(${T_AD} PRIVATE <gtest/gtest.h> <gmock/gmock.h>
      ${PROJECT_SOURCE_DIR}/testdestek/qt_yazdirma.h)
  else()
    target_compile_options(${T_AD} PRIVATE -include ${PROJECT_SOURCE_DIR}/testdestek/qt_yazdirma.h)
  endif()
  target_include_directories(${T_AD} PRIVATE ${PROJECT_SOURCE_DIR}/testdestek)
  # Testlerin kaynak ağacındaki yardımcı dosyaları için (__FILE__ derleme klasörüne göre göreli olabilir).
  target_compile_definitions(${T_AD} PRIVATE LORBEK_KAYNAK_KOKU="${PROJECT_SOURCE_DIR}")
  # Testler iyileştirmesiz derlenir: derleme süresi çalışma süresinden çok daha pahalı.
  target_compile_options(${T_AD} PRIVATE -O0)
  target_link_libraries(${T_AD} PRIVATE ${T_KITAPLIKLAR} GTest::gtest GTest::gmock)
  # Şifreli veritabanı açan test programları SQLCipher'ın türetmesini kısa tutar (hizli_kdf.h).
  if(T_HIZLI_KDF)
    target_sources(${T_AD} PRIVATE ${PROJECT_SOURCE_DIR}/testdestek/hizli_kdf.cpp)
    target_compile_definitions(${T_AD} PRIVATE LORBEK_HIZLI_KDF)
  endif()
  if(LORBEK_TOPLU)
    lorbek_toplu_boyu(${T_AD} ${LORBEK_TEST_TOPLU_BOYU})
  endif()
  # Özellikler ad-değer çiftleri olarak yazılır: değerde ';' olursa çiftler kayar (ENVIRONMENT'ın
  # ikinci değişkeni ve ondan sonrakiler yitiyordu). Etiket test programının adıdır: sanitizer
  # yapısı yalnız derlediği programları çalıştırır.
  gtest_discover_tests(${T_AD}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
               ENVIRONMENT_MODIFICATION QTWEBENGINE_DISABLE_SANDBOX=set:1
               TIMEOUT 300
               LABELS ${T_AD})
endfunction()

# Bir klasördeki *_bench.cpp dosyalarından tek bir ölçüm programı yapar.
function(lorbek_olcumler)
  cmake_parse_arguments(B "" "AD;KLASOR" "KITAPLIKLAR" ${ARGN})
  if(NOT LORBEK_BENCH OR LORBEK_SANITIZE OR LORBEK_FUZZ)
    return()
  endif()
  find_package(benchmark REQUIRED)
  file(GLOB_RECURSE _kaynaklar CONFIGURE_DEPENDS ${B_KLASOR}/*_bench.cpp)
  if(NOT _kaynaklar)
    return()
  endif()
  add_executable(${B_AD} ${_kaynaklar} ${PROJECT_SOURCE_DIR}/testdestek/olcum_ana.cpp)
  lorbek_uyarilar(${B_AD})
  target_include_directories(${B_AD} PRIVATE ${PROJECT_SOURCE_DIR}/testdestek)
  target_link_libraries(${B_AD} PRIVATE ${B_KITAPLIKLAR} benchmark::benchmark)
endfunction()

# Her *_fuzz.cpp dosyası kendi libFuzzer programı olur (yalnız LORBEK_FUZZ ile, clang; sanitizer
# yapısının testleriyle aynı kitaplıklara bağlanır).
#   lorbek_fuzz_hedefleri(KLASOR klasor KITAPLIKLAR lib... [BASLIK_KLASORLERI klasor...]
#                         [YENIDEN ad])
# YENIDEN verilirse sıradaki (fuzz olmayan) yapıda `ad` adlı tek bir program bütün hedefleri
# derler ve her hedef için bir CTest testi (fuzz_yeniden.<hedef>) hedefin tohum derlemini
# (KLASOR/derlem/<hedef>/) ve bir kez hata bulan girdilerini (KLASOR/bulgular/<hedef>/) hedefin
# girişinden geçirir: düzeltilmiş bir hata düzeltilmiş kalır.
function(lorbek_fuzz_hedefleri)
  cmake_parse_arguments(F "" "KLASOR;YENIDEN" "KITAPLIKLAR;BASLIK_KLASORLERI" ${ARGN})
  file(GLOB _kaynaklar CONFIGURE_DEPENDS ${F_KLASOR}/*_fuzz.cpp)
  if(LORBEK_FUZZ)
    foreach(_k ${_kaynaklar})
      get_filename_component(_ad ${_k} NAME_WE)
      add_executable(${_ad} ${_k})
      lorbek_uyarilar(${_ad})
      # ASan, UBSan (coroutine'lerde "function" denetimi kapalı) ve kapsam bilgisi yapının ortak
      # seçeneklerinden gelir; burada yalnız libFuzzer'ın ana işlevi. Seçenekleri burada yinelemek
      # "function"ı geri açıyordu: CMake yinelenen -fno-sanitize=function'ı ikinci yerde siler.
      target_compile_options(${_ad} PRIVATE -fsanitize=fuzzer)
      target_link_options(${_ad} PRIVATE -fsanitize=fuzzer)
      target_include_directories(${_ad} PRIVATE ${F_BASLIK_KLASORLERI})
      target_link_libraries(${_ad} PRIVATE ${F_KITAPLIKLAR})
      set_property(GLOBAL APPEND PROPERTY LORBEK_FUZZ_PROGRAMLARI ${_ad})
    endforeach()
    return()
  endif()
  if(NOT F_YENIDEN OR NOT _kaynaklar)
    return()
  endif()
  # Her hedefin girişleri kendi adıyla derlenir; tablo onları adlarıyla sürücüye verir.
  set(_bildirimler "")
  set(_satirlar "")
  foreach(_k ${_kaynaklar})
    get_filename_component(_ad ${_k} NAME_WE)
    set_source_files_properties(${_k} PROPERTIES COMPILE_DEFINITIONS
      "LLVMFuzzerTestOneInput=${_ad}_girdisi;LLVMFuzzerInitialize=${_ad}_baslat")
    string(APPEND _bildirimler
      "extern \"C\" int ${_ad}_girdisi(const std::uint8_t*, std::size_t);\n"
      "extern \"C\" __attribute__((weak)) int ${_ad}_baslat(int*, char***);\n")
    string(APPEND _satirlar "    {\"${_ad}\", &${_ad}_girdisi, &${_ad}_baslat},\n")
    add_test(NAME fuzz_yeniden.${_ad}
             COMMAND ${F_YENIDEN} ${_ad} ${F_KLASOR}/derlem/${_ad} ${F_KLASOR}/bulgular/${_ad})
    set_tests_properties(fuzz_yeniden.${_ad} PROPERTIES LABELS fuzz_yeniden TIMEOUT 300
                         ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endforeach()
  set(_tablo ${CMAKE_CURRENT_BINARY_DIR}/${F_YENIDEN}_tablosu.cpp)
  file(CONFIGURE OUTPUT ${_tablo} CONTENT
"// Üretilen dosya: fuzz hedeflerinin girişleri.
#include \"fuzz_yeniden.h\"

${_bildirimler}
const FuzzHedefi kFuzzHedefleri[] = {
${_satirlar}};
const std::size_t kFuzzHedefSayisi = sizeof(kFuzzHedefleri) / sizeof(kFuzzHedefleri[0]);
")
  add_executable(${F_YENIDEN} ${_kaynaklar} ${_tablo} ${PROJECT_SOURCE_DIR}/testdestek/fuzz_yeniden.cpp)
  lorbek_uyarilar(${F_YENIDEN})
  # Hedeflerin dosya içi adları birbirinden ayrı tutulmaz: kaynaklar tek tek derlenir.
  set_target_properties(${F_YENIDEN} PROPERTIES UNITY_BUILD OFF)
  target_compile_options(${F_YENIDEN} PRIVATE -O0)
  target_include_directories(${F_YENIDEN} PRIVATE ${PROJECT_SOURCE_DIR}/testdestek ${F_BASLIK_KLASORLERI})
  target_link_libraries(${F_YENIDEN} PRIVATE ${F_KITAPLIKLAR})
endfunction()

# --- katmanlar ---------------------------------------------------------------------------------
# Katmanlı klasör kitaplığı: ONEK + KLASOR adlı durağan kitaplık, kaynakları KLASOR/ altında. Kaynak
# kökünü değil, yapı klasöründe yalnız kendi klasörünün, ALTLAR'ın ve KOK_BASLIKLARI'nın
# bağlantılarını tutan bir başlık ağacını görür: üst katmandan bir #include derlemeyi bozar.
#
# Katmanın üç deliği de kapalıdır:
#  - Her başlık kendi başına, kitaplığın ağacıyla üretilen bir birimde önişlenir
#    (ONEK+KLASOR_basliklari, normal yapının parçası): hiçbir kaynağın eklemediği bir başlıktaki
#    üst katman #include'u da yapıyı bozar.
#  - "../" ile ağacın dışına çıkan #include'ları scripts/katmanlar.py (icerme) reddeder: bağlantılı
#    klasörde ".." gerçek klasörün üstüne çıkar.
#  - Durağan arşivler simgeleri denetlemez: kitaplıkların listesi ve izinli altları yapı
#    klasörüne katmanlar.json olarak yazılır; scripts/katmanlar.py (semboller) bir kitaplığın
#    tanımsız simgelerinden yalnız izinsiz bir kitaplığın tanımladıklarını (bildirimle yapılan üst
#    katman çağrılarını) bulur.
#
#   lorbek_katman_kitapligi(ONEK onek KLASOR klasor [ALTLAR klasor...] [KOK_BASLIKLARI ad.h...]
#                           [EK_KAYNAKLAR dosya...])
# KOK_BASLIKLARI kaynak kökündeki başlıklardır (ağaca bağlanır); EK_KAYNAKLAR kitaplığa eklenir.
function(lorbek_katman_kitapligi)
  cmake_parse_arguments(K "" "ONEK;KLASOR" "ALTLAR;KOK_BASLIKLARI;EK_KAYNAKLAR" ${ARGN})
  set(_hedef ${K_ONEK}${K_KLASOR})
  set(_agac ${CMAKE_CURRENT_BINARY_DIR}/katman/${K_KLASOR})
  file(MAKE_DIRECTORY ${_agac})
  foreach(_k ${K_KLASOR} ${K_ALTLAR} ${K_KOK_BASLIKLARI})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${_k} ${_agac}/${_k} SYMBOLIC)
  endforeach()
  file(GLOB_RECURSE _kaynaklar CONFIGURE_DEPENDS ${K_KLASOR}/*.cpp ${K_KLASOR}/*.h)
  add_library(${_hedef} STATIC ${_kaynaklar} ${K_EK_KAYNAKLAR})
  lorbek_uyarilar(${_hedef})
  target_include_directories(${_hedef} PUBLIC ${_agac})
  foreach(_k ${K_ALTLAR})
    target_link_libraries(${_hedef} PUBLIC ${K_ONEK}${_k})
  endforeach()

  # Kitaplığın bütün başlıkları, kitaplığın başlık ağacı, tanımları ve dil sürümüyle tek bir birimde
  # önişlenir (yapının parçası, ONEK+KLASOR_basliklari): hiçbir kaynağın eklemediği bir başlıktaki
  # üst katman #include'u da yapıyı bozar. Derlenmez, önişlenir: katman yalnız #include'ların
  # çözülmesine bağlıdır. Bir #include'un çözülmesi onu ekleyen başlığa ve ağaca bağlıdır, birimdeki
  # öteki başlıklara değil: başlık başına ayrı birimler (Qt başlıkları her birinde yeniden) aynı
  # şeyi yapının işlemci zamanının yirmide biriyle denetliyordu, kitaplık başına tek birim bütün
  # kitaplıklar için birkaç saniyeyle. Birim yalnız içerik değişince yeniden yazılır; damga, bir
  # başlığın ya da eklediği bir dosyanın değişmesiyle yeniden üretilir.
  file(GLOB_RECURSE _basliklar CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${K_KLASOR}/*.h)
  list(APPEND _basliklar ${K_EK_KAYNAKLAR})
  list(FILTER _basliklar INCLUDE REGEX "\\.h$")
  list(SORT _basliklar)
  set(_icerme "$<TARGET_PROPERTY:${_hedef},INCLUDE_DIRECTORIES>")
  set(_tanim "$<TARGET_PROPERTY:${_hedef},COMPILE_DEFINITIONS>")
  set(_bayraklar "$<$<BOOL:${_icerme}>:-I$<JOIN:${_icerme},$<SEMICOLON>-I>>"
                 "$<$<BOOL:${_tanim}>:-D$<JOIN:${_tanim},$<SEMICOLON>-D>>")
  if(CMAKE_CXX_STANDARD)
    list(APPEND _bayraklar -std=c++${CMAKE_CXX_STANDARD})
  endif()
  if(_basliklar)
    set(_birim ${CMAKE_CURRENT_BINARY_DIR}/baslik_birimleri/${_hedef}.cpp)
    set(_damga ${CMAKE_CURRENT_BINARY_DIR}/baslik_birimleri/${_hedef}.damga)
    set(_icerik "")
    set(_kaynak_basliklari)
    foreach(_b ${_basliklar})
      string(APPEND _icerik "#include \"${_b}\"\n")
      list(APPEND _kaynak_basliklari ${CMAKE_CURRENT_SOURCE_DIR}/${_b})
    endforeach()
    file(CONFIGURE OUTPUT ${_birim} CONTENT "${_icerik}" @ONLY)
    add_custom_command(
      OUTPUT ${_damga}
      COMMAND ${CMAKE_CXX_COMPILER} ${_bayraklar} -E -o /dev/null -MD -MF ${_damga}.d -MT ${_damga}
              ${_birim}
      COMMAND ${CMAKE_COMMAND} -E touch ${_damga}
      DEPENDS ${_birim} ${_kaynak_basliklari}
      DEPFILE ${_damga}.d
      COMMENT "Başlık katmanı: ${_hedef}"
      COMMAND_EXPAND_LISTS VERBATIM)
    add_custom_target(${_hedef}_basliklari ALL DEPENDS ${_damga})
  endif()

  list(TRANSFORM K_ALTLAR PREPEND ${K_ONEK})
  set_property(GLOBAL APPEND PROPERTY LORBEK_KATMAN_KITAPLIKLARI ${_hedef})
  set_property(GLOBAL PROPERTY LORBEK_KATMAN_ALTLARI_${_hedef} "${K_ALTLAR}")
  get_property(_yazilacak GLOBAL PROPERTY LORBEK_KATMAN_LISTESI_YAZILACAK)
  if(NOT _yazilacak)
    set_property(GLOBAL PROPERTY LORBEK_KATMAN_LISTESI_YAZILACAK ON)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL lorbek_katman_listesi_yaz)
  endif()
endfunction()

# Yapı klasörüne katmanlar.json: her katman kitaplığının arşivi ve bağlayabileceği kitaplıklar.
function(lorbek_katman_listesi_yaz)
  get_property(_kitapliklar GLOBAL PROPERTY LORBEK_KATMAN_KITAPLIKLARI)
  set(_json "{")
  set(_ayirici "")
  foreach(_h ${_kitapliklar})
    get_property(_altlar GLOBAL PROPERTY LORBEK_KATMAN_ALTLARI_${_h})
    list(TRANSFORM _altlar PREPEND "\"")
    list(TRANSFORM _altlar APPEND "\"")
    list(JOIN _altlar ", " _altlar)
    string(APPEND _json "${_ayirici}\n  \"${_h}\": {\"arsiv\": \"$<TARGET_FILE:${_h}>\", "
                        "\"altlar\": [${_altlar}]}")
    set(_ayirici ",")
  endforeach()
  string(APPEND _json "\n}\n")
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/katmanlar.json CONTENT "${_json}")
endfunction()
