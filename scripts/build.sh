#!/usr/bin/env bash
# lorbek'in tek kurulum ve derleme betiği.
#   scripts/build.sh run       derler ve programı çalıştırır
#   scripts/build.sh test      derler ve bütün testleri çalıştırır
#   scripts/build.sh sanitize  çekirdek, depolama ve motor testlerini ASan+UBSan ile derleyip
#                              çalıştırır (arayüz kitaplığınınkiler CI süresine sığmıyor)
#   scripts/build.sh fuzz [sn] çekirdeğin fuzz hedeflerini clang ile derleyip her birini sn saniye
#                              tohum derlemiyle (cekirdek/fuzz/derlem/<hedef>/) çalıştırır (CI: 15)
#   scripts/build.sh fuzz sn uygulama [hedef...]
#                              uygulamanın fuzz hedeflerini (uygulama/fuzz/) ASan+UBSan'lı uygulama
#                              kitaplığıyla derleyip her birini (ya da yalnız adı verilenleri) sn
#                              saniye, tohum derlemiyle çalıştırır; CI'da yalnız derlemleri oynatılır
#   scripts/build.sh galeri [seçenek...]
#                              ekran galerisini derleyip çalıştırır: her ekranın her hâli dört
#                              temada, üç yazı ölçeğinde ve iki pencerede build/galeri/ altına PNG
#                              olarak yazılır, yerleşim ve karşıtlık denetlenir (ör. --sahne sakin)
#   scripts/build.sh build     yalnız derler
# Eksik Debian paketlerini (root olarak, bir kez apt-get update ile) ve npm bağımlılıklarını kurar.
set -euo pipefail

kok=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$kok"
kip=${1:-build}

paketler=(
  cmake ninja-build g++ pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webchannel-dev
  qt6-speech-dev qt6-speech-speechd-plugin speech-dispatcher espeak-ng
  qt6-connectivity-dev qt6-pdf-dev qcoro-qt6-dev
  libssl-dev nlohmann-json3-dev libboost-dev libcurl4-openssl-dev libsecret-1-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  fonts-dejavu-core poppler-utils xvfb xauth dbus gnome-keyring
)
if [ "$kip" = fuzz ]; then
  paketler+=(clang libclang-rt-14-dev)
fi
command -v npm >/dev/null 2>&1 || paketler+=(nodejs npm)

eksik=()
for p in "${paketler[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || eksik+=("$p")
done
if [ ${#eksik[@]} -gt 0 ]; then
  echo "Eksik paketler kuruluyor: ${eksik[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${eksik[@]}"
fi

# SQLCipher amalgamation ve uyum sınamasının node eklentisi package-lock.json'daki sürümlerle gelir.
# Eklenti kaynaktan derlenir (hazır ikili indirilmez); node başlıkları yerel kurulumdan alınır.
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  export npm_config_build_from_source=true
  if [ -f /usr/include/node/common.gypi ]; then
    export npm_config_nodedir=/usr
  fi
  npm ci --no-audit --no-fund
fi

jobs=$(nproc)
hedefler=""

yapilandir() { # klasör, cmake seçenekleri...
  local klasor=$1; shift
  if [ ! -f "$klasor/build.ninja" ]; then
    cmake -S . -B "$klasor" -G Ninja "$@"
  fi
  cmake --build "$klasor" -j "$jobs" ${hedefler:+--target $hedefler}
}

test_ortami() {
  export TZ=${TZ:-Europe/Istanbul}
  export QT_QPA_PLATFORM=offscreen
  export QTWEBENGINE_DISABLE_SANDBOX=1
  export LANG=C.UTF-8
}

case "$kip" in
  build)
    yapilandir build -DCMAKE_BUILD_TYPE=Release
    ;;
  run)
    yapilandir build -DCMAKE_BUILD_TYPE=Release
    if [ -x build/runner/lorbek ]; then
      exec build/runner/lorbek "${@:2}"
    fi
    echo "build/runner/lorbek bulunamadı." >&2
    exit 1
    ;;
  test)
    yapilandir build -DCMAKE_BUILD_TYPE=Release
    test_ortami
    ctest --test-dir build --output-on-failure -j "$jobs"
    ;;
  galeri)
    hedefler="galeri"
    yapilandir build -DCMAKE_BUILD_TYPE=Release
    test_ortami
    exec build/uygulama/galeri/galeri --cikti "$kok/build/galeri" "${@:2}"
    ;;
  sanitize)
    # Yalnız bu test programları (ve kitaplıkları) derlenir; eklentiler ve program derlenmez.
    hedefler="cekirdek_testleri depolama_testleri motor_testleri"
    if [ -f build-asan/CMakeCache.txt ] && grep -q '^LORBEK_CORE_ONLY:BOOL=ON' build-asan/CMakeCache.txt; then
      cmake -S . -B build-asan -DLORBEK_CORE_ONLY=OFF  # eski, yalnız çekirdekli yapı klasörü
    fi
    yapilandir build-asan -DCMAKE_BUILD_TYPE=Debug -DLORBEK_SANITIZE=ON -DLORBEK_BENCH=OFF
    test_ortami
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS=suppressions=$kok/scripts/lsan.supp:print_suppressions=0
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -L "^(${hedefler// /|})\$"
    ;;
  fuzz)
    sure=${2:-20}
    kapsam=${3:-cekirdek}
    secilen=("${@:4}")
    if [ "$kapsam" = uygulama ]; then
      # Uygulama kitaplığı da derlenir (motorla); testler, eklentiler ve program derlenmez.
      klasor=build-fuzz-uygulama
      programlar=()
      for k in uygulama/fuzz/*_fuzz.cpp; do
        programlar+=("$klasor/uygulama/$(basename "$k" .cpp)")
        hedefler+="${hedefler:+ }$(basename "$k" .cpp)"
      done
      CC=clang CXX=clang++ yapilandir "$klasor" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLORBEK_FUZZ=ON \
        -DLORBEK_CORE_ONLY=OFF -DLORBEK_BENCH=OFF
    elif [ "$kapsam" = cekirdek ]; then
      klasor=build-fuzz
      CC=clang CXX=clang++ yapilandir "$klasor" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLORBEK_FUZZ=ON -DLORBEK_CORE_ONLY=ON
      mapfile -t programlar < <(find "$klasor" -maxdepth 3 -type f -name '*_fuzz' -perm -u+x | sort)
    else
      echo "Kullanım: scripts/build.sh fuzz [sn] [cekirdek|uygulama [hedef...]]" >&2
      exit 2
    fi
    test_ortami
    mkdir -p "$klasor/cikti"
    for prog in "${programlar[@]}"; do
      ad=$(basename "$prog")
      if [ ${#secilen[@]} -gt 0 ] && [[ ! " ${secilen[*]} " == *" $ad "* ]]; then continue; fi
      echo "== $ad ($sure sn)"
      # İlk klasör bulunan yeni girdilerin yazıldığı çalışma derlemi; depodaki tohumlar ve bir kez
      # hata bulan girdiler yalnız okunur.
      mkdir -p "$klasor/derlem/$ad"
      tohumlar=()
      for d in "$kapsam/fuzz/derlem/$ad" "$kapsam/fuzz/bulgular/$ad"; do
        [ -d "$d" ] && tohumlar+=("$d")
      done
      if ! "$prog" -max_total_time="$sure" -max_len=4096 -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$klasor/cikti/$ad-" "$klasor/derlem/$ad" "${tohumlar[@]}" \
        >"$klasor/cikti/$ad.log" 2>&1; then
        cat "$klasor/cikti/$ad.log"
        exit 1
      fi
      tail -n 2 "$klasor/cikti/$ad.log"
    done
    ;;
  *)
    echo "Kullanım: scripts/build.sh run|test|galeri|sanitize|fuzz [sn] [cekirdek|uygulama [hedef...]]|build" >&2
    exit 2
    ;;
esac
