#!/usr/bin/env bash
# lorbek'in tek kurulum ve derleme betiği.
#   scripts/build.sh run       derler ve programı çalıştırır
#   scripts/build.sh test      derler ve bütün testleri çalıştırır
#   scripts/build.sh sanitize  çekirdek, depolama ve motor testlerini clang, ASan+UBSan ile
#                              (build-asan/) derleyip çalıştırır (arayüz kitaplığınınkiler CI
#                              süresine sığmıyor)
#   scripts/build.sh fuzz [sn] çekirdeğin fuzz hedeflerini aynı yapıda derleyip her birini sn
#                              saniye tohum derlemiyle (cekirdek/fuzz/derlem/<hedef>/), çekirdek
#                              sayısı kadarını aynı anda çalıştırır (CI: 15)
#   scripts/build.sh fuzz sn uygulama [hedef...]
#                              uygulamanın fuzz hedeflerini (uygulama/fuzz/) aynı yapıda,
#                              ASan+UBSan'lı uygulama kitaplığıyla derleyip her birini (ya da yalnız
#                              adı verilenleri) sn saniye, tohum derlemiyle çalıştırır (CI: 15)
#   scripts/build.sh galeri [seçenek...]
#                              ekran galerisini derleyip çalıştırır: her ekranın her hâli dört
#                              temada, üç yazı ölçeğinde ve iki pencerede build/galeri/ altına PNG
#                              olarak yazılır, yerleşim ve karşıtlık denetlenir (ör. --sahne sakin)
#   scripts/build.sh demo      derler, sahte hizmeti gösterim verisiyle yerel döngüde başlatır ve
#                              programı boş, geçici bir veri klasörüyle ona yöneltip çalıştırır;
#                              k: hizmeti keser, a: yeniden açar, q: bitirir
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
  qt6-connectivity-dev qt6-pdf-dev qcoro-qt6-dev qt6-translations-l10n
  libssl-dev nlohmann-json3-dev libboost-dev libcurl4-openssl-dev libsecret-1-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  fonts-dejavu-core poppler-utils xvfb xauth dbus gnome-keyring
  xdotool x11-xkb-utils at-spi2-core python3-gi gir1.2-atspi-2.0
)
if [ "$kip" = sanitize ] || [ "$kip" = fuzz ]; then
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
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Paketleri kurmak için root ya da sudo gerekir. Root olarak kurun:" >&2
      echo "  apt-get install -y --no-install-recommends ${eksik[*]}" >&2
      exit 1
    fi
    echo "Paketler sudo ile kurulur; sudo parolanızı sorabilir."
    sudo="sudo"
  fi
  # Kurulum standart girdiyi okumaz: gösterime borudan gelen tuşlar gösterime kalır (sudo
  # parolayı terminalden sorar).
  $sudo apt-get update </dev/null
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${eksik[@]}" </dev/null
fi

# SQLCipher amalgamation ve uyum sınamasının node eklentisi package-lock.json'daki sürümlerle gelir.
# Eklenti kaynaktan derlenir (hazır ikili indirilmez); node başlıkları yerel kurulumdan alınır.
# Kurulumun hangi kilit dosyasıyla yapıldığı içerikten anlaşılır: checkout dosya zamanlarını
# değiştirir, zamana bakan denetim aynı kilitle npm ci'yi yeniden çalıştırıp klasörü boşaltıyordu.
kilit_ozeti=$(sha256sum package-lock.json | cut -d' ' -f1)
if [ ! -f node_modules/.package-lock.json ] ||
   [ "$(cat node_modules/.lorbek-kilit-ozeti 2>/dev/null)" != "$kilit_ozeti" ]; then
  export npm_config_build_from_source=true
  if [ -f /usr/include/node/common.gypi ]; then
    export npm_config_nodedir=/usr
  fi
  # Eklentinin içindeki SQLite (13 MB) paketin seçtiği -O3 yerine -O1 ile derlenir: tek çekirdekte
  # 8 dakika yerine bir buçuk dakika; eklenti yalnız bir uyum sınamasının aracıdır.
  CFLAGS="${CFLAGS:-} -O1" CXXFLAGS="${CXXFLAGS:-} -O1" npm ci --no-audit --no-fund </dev/null
  echo "$kilit_ozeti" >node_modules/.lorbek-kilit-ozeti
fi

jobs=$(nproc)
# Testlerin çoğu zamanının bir kısmını bekleyerek (dosya eşitleme, zamanlayıcı, alt süreç) geçirir:
# çekirdek başına iki test, iki çekirdekte test süresini dörtte bir kısaltıyor.
ctest_isleri=$((jobs * 2))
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

# Sanitizer yapısı (build-asan): clang, ASan+UBSan ve libFuzzer kapsam bilgisi; sanitize testleri
# ve fuzz hedefleri aynı kitaplıkları paylaşır. İyileştirmesiz (-O0: -O1 derlemeyi iki buçuk
# katına çıkarıyordu), hata yerleri için yalnız satır tabloları.
asan_yapisi() {
  # gcc ile kurulmuş eski klasör: derleyici sonradan değişmez, klasör baştan kurulur.
  if [ -f build-asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' build-asan/CMakeCache.txt; then
    rm -rf build-asan
  fi
  CC=clang CXX=clang++ yapilandir build-asan -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
    -DLORBEK_SANITIZE=ON -DLORBEK_FUZZ=ON -DLORBEK_BENCH=OFF
}

asan_ortami() {
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions=$kok/scripts/lsan.supp:print_suppressions=0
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
  demo)
    # Seçenek: --yazi YÜZDE, gösterimin şirketlerinin erişilebilirlik tercihindeki yazı ölçeği
    # (hizmet onu görüntüyle gönderir; program o yazıyla çizer). Derlemeden önce denetlenir.
    servis_secenekleri=()
    set -- "${@:2}"
    while [ $# -gt 0 ]; do
      case "$1" in
        --yazi)
          case "${2:-}" in
            90 | 100 | 115 | 130 | 150 | 175 | 200)
              servis_secenekleri+=(--yazi "$2")
              shift 2
              ;;
            *)
              echo "--yazi şunlardan biri olmalı: 90 100 115 130 150 175 200" >&2
              exit 2
              ;;
          esac
          ;;
        *)
          echo "Bilinmeyen seçenek: $1 (kullanım: scripts/build.sh demo [--yazi YÜZDE])" >&2
          exit 2
          ;;
      esac
    done
    # Uçtan uca testler derlenmiş yapıyla çağırır (LORBEK_DERLENMIS_YAPI): derleme adımı atlanır.
    yapi=${LORBEK_DERLENMIS_YAPI:-}
    if [ -z "$yapi" ]; then
      yapilandir build -DCMAKE_BUILD_TYPE=Release
      yapi=build
    fi
    if [ ! -x "$yapi/runner/lorbek" ]; then
      echo "$yapi/runner/lorbek bulunamadı." >&2
      exit 1
    fi
    gecici=$(mktemp -d "${TMPDIR:-/tmp}/lorbek-demo.XXXXXX")
    kayit="$gecici/sahte_servis.txt"
    servis=""
    program=""
    # Grupta gösterimin işaretini (LORBEK_GOSTERIM) taşıyan bir süreç var mı. Boşalan grubun
    # numarası başka bir oturuma verilebilir (pid_max 32768 olan yüklü makinede numaralar birkaç
    # dakikada dolanır): sinyal yalnız hâlâ bizim olan gruba gider. Temizlikte alt kabuk açılmaz.
    demo_grubu_bizim() { # grup
      local hedef=$1 d satir degisken
      for d in /proc/[0-9]*; do
        read -r satir 2>/dev/null <"$d/stat" || continue
        satir=${satir##*) }  # adın ardı: durum, üst süreç, grup, ...
        set -- $satir
        [ "${3:-}" = "$hedef" ] || continue
        while IFS= read -r -d '' degisken; do
          [ "$degisken" = "LORBEK_GOSTERIM=$gecici" ] && return 0
        done 2>/dev/null <"$d/environ"
      done
      return 1
    }
    # k ve a tuşları: hizmet sürecine sinyal, yalnız süreç hâlâ gösterimin grubundaysa.
    demo_sinyali() { # sinyal, ileti
      if [ -n "$servis" ] && demo_grubu_bizim "$servis" && kill -"$1" "$servis" 2>/dev/null; then
        echo "$2"
      else
        echo "Sahte hizmet çalışmıyor." >&2
      fi
    }
    # Grubun bütün süreçleri: önce TERM, 5 sn içinde bitmeyenlere KILL.
    demo_grubu_bitir() {
      demo_grubu=$1
      [ -n "$demo_grubu" ] || return 0
      demo_grubu_bizim "$demo_grubu" || return 0
      kill -TERM -- "-$demo_grubu" 2>/dev/null || return 0
      local i
      for ((i = 0; i < 50; i++)); do
        demo_grubu_bizim "$demo_grubu" || return 0
        sleep 0.1
      done
      kill -KILL -- "-$demo_grubu" 2>/dev/null || true
    }
    # Her çıkışta (q, pencerenin kapanması, programın çökmesi, Ctrl+C, SIGTERM) bir kez: program
    # ve sahte hizmet bütün alt süreçleriyle durur, geçici klasör silinir.
    demo_bitir() {
      trap - EXIT
      trap '' INT TERM  # ikinci bir Ctrl+C temizliği yarıda kesmesin
      set +e
      demo_grubu_bitir "$program"
      demo_grubu_bitir "$servis"
      wait 2>/dev/null
      rm -rf "$gecici"
    }
    trap demo_bitir EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    # Hizmet ve program kendi oturumlarında (setsid): grupları alt süreçleriyle durdurulabilir.
    : >"$kayit"  # hizmet başlamadan bekleyen grep dosyayı bulamayıp terminale yazmasın
    LORBEK_GOSTERIM="$gecici" setsid "$yapi/tests/sahte_servis/sahte_servis_calistir" --demo \
      "${servis_secenekleri[@]}" >"$kayit" 2>&1 </dev/null &
    servis=$!
    for _ in $(seq 100); do  # en çok 10 sn
      grep -q '^Sakin girişi: ' "$kayit" && break
      kill -0 "$servis" 2>/dev/null || break
      sleep 0.1
    done
    adres=$(sed -n 's/^Adres: \(http:[^ ]*\).*/\1/p' "$kayit")
    if [ -z "$adres" ]; then
      cat "$kayit" >&2
      echo "Sahte hizmet başlamadı." >&2
      exit 1
    fi
    cat "$kayit"
    echo "Hizmetin kesintisi: k + Enter keser, a + Enter yeniden açar (ya da kill -USR1/-USR2 $servis);"
    echo "q + Enter programı kapatır. Programın verisi: $gecici (bitince silinir)."
    if [ "$(id -u)" -eq 0 ] && [ -z "${QTWEBENGINE_DISABLE_SANDBOX:-}" ]; then
      # Gösterim yalnız yerel döngüdeki sahte hizmetle konuşur; root olarak web motoru korumalı
      # alanla başlamaz.
      export QTWEBENGINE_DISABLE_SANDBOX=1
      echo "Root olarak çalışıyor: gösterimde web görünümünün korumalı alanı (sandbox) kapalı."
    fi
    mkdir -p "$gecici/veri" "$gecici/ayar" "$gecici/onbellek" "$gecici/gecici" "$gecici/dbus/hizmetler"
    # Boş veri klasörleri ve hiçbir hizmet başlatmayan özel bir oturum veri yolu: yolda Secret
    # Service olmadığından masaüstünün anahtarlığı açılmaz, parola sorulmaz; güvenli depo anahtarını
    # geçici klasördeki 0600 dosyasında tutar.
    cat >"$gecici/dbus/oturum.conf" <<OTURUM
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=$gecici/dbus</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$gecici/dbus/hizmetler</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
OTURUM
    program_komutu=("$yapi/runner/lorbek")
    if command -v dbus-run-session >/dev/null 2>&1; then
      calistirici=(dbus-run-session --config-file="$gecici/dbus/oturum.conf" --)
      # Ekran okuyucu masaüstünün erişilebilirlik veri yolunu dinler; Qt o yolu oturum veri
      # yolundaki org.a11y.Bus'a sorar (AT_SPI_BUS_ADDRESS'i Qt 6.4 yok sayıp erişilebilirliği hiç
      # açmıyor). Özel oturumda o ad yok: küçük bir köprü masaüstününkinin adresini ve durumunu
      # verir, yoksa gösterimin penceresi ekran okuyucuya görünmez. Köprünün ne yaptığı
      # erisim_koprusu.log'da (program erişilebilirlik ağacında görünmezse nedeni orada).
      erisim_kaydi="$gecici/erisim_koprusu.log"
      erisim_adresi=""
      if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
        echo "Masaüstünün oturum veri yolu yok: köprü başlatılmadı." >"$erisim_kaydi"
      elif ! [ -x /usr/bin/python3 ] ||
        ! /usr/bin/python3 -c 'import gi; gi.require_version("Gio", "2.0")' 2>/dev/null; then
        echo "python3-gi yok: köprü başlatılmadı." >"$erisim_kaydi"
      else
        # Veri yolu istek üzerine başlatılıyorsa yüklü makinede birkaç saniye sürebilir.
        erisim_adresi=$(dbus-send --session --print-reply=literal --reply-timeout=15000 \
          --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>>"$erisim_kaydi" |
          tr -d '[:space:]') || erisim_adresi=""
        [ -n "$erisim_adresi" ] ||
          echo "Masaüstünde erişilebilirlik veri yolu yok: köprü başlatılmadı." >>"$erisim_kaydi"
      fi
      if [ -n "$erisim_adresi" ]; then
        cat >"$gecici/erisim_koprusu.py" <<'KOPRU'
# Özel oturumda org.a11y.Bus: masaüstünün erişilebilirlik veri yolunun adresi ve durumu. Durum
# başta bir kez okunur, sonra masaüstünün değişiklik sinyalleriyle güncel tutulur: Qt'nin eşzamanlı
# sorusu yüklü makinede de hemen yanıtlanır. Ad alınınca standart çıktıya "hazır" yazılır.
import datetime
import sys

from gi.repository import Gio, GLib

adres, dis_oturum, kayit_yolu = sys.argv[1], sys.argv[2], sys.argv[3]
kayit = open(kayit_yolu, "a", buffering=1)


def kaydet(metin):
    kayit.write(f"{datetime.datetime.now():%H:%M:%S.%f} köprü: {metin}\n")


DURUM = "org.a11y.Status"
OZELLIKLER = "org.freedesktop.DBus.Properties"
ARAYUZLER = """<node>
  <interface name="org.a11y.Bus"><method name="GetAddress"><arg type="s" direction="out"/></method></interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="read"/>
    <property name="ScreenReaderEnabled" type="b" access="read"/>
  </interface>
</node>"""
kaydet("başladı")
dis = Gio.DBusConnection.new_for_address_sync(
    dis_oturum,
    Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
    None, None)
oturum = None
durumlar = {"IsEnabled": False, "ScreenReaderEnabled": False}


def degisti(_baglanti, _gonderen, _yol, _arayuz, _sinyal, degerler):
    arayuz, degisenler, _ = degerler.unpack()
    yeni = {ad: bool(d) for ad, d in degisenler.items() if ad in durumlar}
    if arayuz != DURUM or not yeni:
        return
    durumlar.update(yeni)
    kaydet(f"masaüstünde değişti: {yeni}")
    if oturum is not None:
        oturum.emit_signal(None, "/org/a11y/bus", OZELLIKLER, "PropertiesChanged", GLib.Variant(
            "(sa{sv}as)", (DURUM, {ad: GLib.Variant("b", d) for ad, d in yeni.items()}, [])))


# Önce abonelik, sonra okuma: aradaki değişiklik de kaybolmaz.
dis.signal_subscribe(None, OZELLIKLER, "PropertiesChanged", "/org/a11y/bus", DURUM,
                     Gio.DBusSignalFlags.NONE, degisti)
for ad in durumlar:
    try:
        yanit = dis.call_sync("org.a11y.Bus", "/org/a11y/bus", OZELLIKLER, "Get",
                              GLib.Variant("(ss)", (DURUM, ad)), GLib.VariantType("(v)"),
                              Gio.DBusCallFlags.NONE, 15000, None)
        durumlar[ad] = bool(yanit.unpack()[0])
    except GLib.Error as hata:
        kaydet(f"{ad} okunamadı: {hata.message}")
kaydet(f"masaüstündeki durum: {durumlar}")


def durum(_baglanti, gonderen, _yol, _arayuz, ad):
    kaydet(f"{gonderen} {ad} sordu: {durumlar[ad]}")
    return GLib.Variant("b", durumlar[ad])


def cagri(_baglanti, gonderen, _yol, _arayuz, _yontem, _degerler, yanit):
    kaydet(f"{gonderen} adresi sordu")
    yanit.return_value(GLib.Variant("(s)", (adres,)))


def alindi(_baglanti, _ad):
    kaydet("org.a11y.Bus alındı")
    print("hazır", flush=True)


def alinamadi(_baglanti, _ad):
    kaydet("org.a11y.Bus alınamadı")
    dongu.quit()


oturum = Gio.bus_get_sync(Gio.BusType.SESSION, None)
for arayuz in Gio.DBusNodeInfo.new_for_xml(ARAYUZLER).interfaces:
    oturum.register_object("/org/a11y/bus", arayuz, cagri, durum, None)
dongu = GLib.MainLoop()
Gio.bus_own_name_on_connection(oturum, "org.a11y.Bus", Gio.BusNameOwnerFlags.NONE, alindi,
                               alinamadi)
dongu.run()
KOPRU
        # Köprü programla aynı oturumda, programın süreç grubunda: onunla biter; hatası terminale
        # değil kayda yazılır. Program köprü adı aldıktan sonra başlar: Qt masaüstünün X kök
        # penceresindeki adresi görünce erişilebilirliği açık sayıp açmıyor, ad sonradan gelirse
        # de durumu değişmemiş bulup hiç açmıyordu. Köprü ölürse okuma hemen biter, takılırsa
        # en çok 30 sn beklenir; program her durumda başlar.
        program_komutu=(bash -c 'exec 3< <(/usr/bin/python3 "$1" "$2" "$3" "$4" 2>>"$4")
          read -r -t 30 _ <&3 || echo "Köprü hazır olmadan program başlıyor." >>"$4"
          exec 3<&-
          exec "$5"' erisim "$gecici/erisim_koprusu.py" "$erisim_adresi" "$DBUS_SESSION_BUS_ADDRESS"
          "$erisim_kaydi" "$yapi/runner/lorbek")
      fi
    else
      calistirici=(env DBUS_SESSION_BUS_ADDRESS="unix:path=$gecici/dbus/yok")
    fi
    # Oturumu olmayan kabukta (su, ssh) çalışma klasörü de gösterimin klasöründe.
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
      mkdir -m 700 "$gecici/calisma"
      export XDG_RUNTIME_DIR="$gecici/calisma"
    fi
    # Programın geçici dosyaları da klasörde: öldürülse de geride kalmaz.
    XDG_DATA_HOME="$gecici/veri" XDG_CONFIG_HOME="$gecici/ayar" XDG_CACHE_HOME="$gecici/onbellek" \
      TMPDIR="$gecici/gecici" LORBEK_MERKEZ_ADRESI="$adres" LORBEK_GOSTERIM="$gecici" setsid "${calistirici[@]}" "${program_komutu[@]}" </dev/null &
    program=$!
    # Tuşlar terminalden ya da borudan gelir; girdi biterse yalnız program beklenir.
    girdi=1
    while kill -0 "$program" 2>/dev/null; do
      if [ "$girdi" = 1 ]; then
        tus=""
        if read -r -t 1 tus; then
          case "$tus" in
            # Sinyal yalnız hâlâ gösterimin olan hizmete gider (temizlikteki denetim): biten
            # hizmetin numarası başka bir sürece verilmiş olabilir.
            k) demo_sinyali USR1 "Hizmet kesildi." ;;
            a) demo_sinyali USR2 "Hizmet yeniden açık." ;;
            q) break ;;
          esac
        elif [ $? -le 128 ]; then
          girdi=0  # girdinin sonu
        fi
      else
        sleep 1
      fi
    done
    ;;
  test)
    yapilandir build -DCMAKE_BUILD_TYPE=Release
    test_ortami
    ctest --test-dir build --output-on-failure -j "$ctest_isleri"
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
    asan_yapisi
    test_ortami
    asan_ortami
    ctest --test-dir build-asan --output-on-failure -j "$ctest_isleri" -L "^(${hedefler// /|})\$"
    ;;
  fuzz)
    sure=${2:-20}
    kapsam=${3:-cekirdek}
    secilen=("${@:4}")
    if [ "$kapsam" != cekirdek ] && [ "$kapsam" != uygulama ]; then
      echo "Kullanım: scripts/build.sh fuzz [sn] [cekirdek|uygulama [hedef...]]" >&2
      exit 2
    fi
    # Hedefler kapsamın fuzz/ klasöründeki *_fuzz.cpp dosyalarıdır; sanitizer yapısında derlenir
    # (uygulamanınkiler uygulama kitaplığını da derletir; testler, eklentiler ve program derlenmez).
    klasor=build-asan
    adlar=()
    for k in "$kapsam"/fuzz/*_fuzz.cpp; do
      ad=$(basename "$k" .cpp)
      if [ ${#secilen[@]} -gt 0 ] && [[ ! " ${secilen[*]} " == *" $ad "* ]]; then continue; fi
      adlar+=("$ad")
    done
    if [ ${#adlar[@]} -eq 0 ]; then
      echo "Seçime uyan fuzz hedefi yok: ${secilen[*]}" >&2
      exit 2
    fi
    hedefler="${adlar[*]}"
    asan_yapisi
    test_ortami
    asan_ortami
    mkdir -p "$klasor/cikti"
    # Hedefler çekirdek sayısı kadar aynı anda koşar; her biri sn saniye, kendi çekirdeğinde.
    declare -A kosan=()
    basarisiz=()
    biri_bitsin() {
      local pid="" kod=0 ad
      wait -n -p pid "${!kosan[@]}" || kod=$?
      ad=${kosan[$pid]}
      unset "kosan[$pid]"
      echo "== $ad ($sure sn)"
      if [ "$kod" -ne 0 ]; then
        cat "$klasor/cikti/$ad.log"
        basarisiz+=("$ad")
      else
        tail -n 2 "$klasor/cikti/$ad.log"
      fi
    }
    for ad in "${adlar[@]}"; do
      # İlk klasör bulunan yeni girdilerin yazıldığı çalışma derlemi; depodaki tohumlar ve bir kez
      # hata bulan girdiler yalnız okunur.
      mkdir -p "$klasor/derlem/$ad"
      tohumlar=()
      for d in "$kapsam/fuzz/derlem/$ad" "$kapsam/fuzz/bulgular/$ad"; do
        [ -d "$d" ] && tohumlar+=("$d")
      done
      while [ ${#kosan[@]} -ge "$jobs" ]; do biri_bitsin; done
      "$klasor/$kapsam/$ad" -max_total_time="$sure" -max_len=4096 -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$klasor/cikti/$ad-" "$klasor/derlem/$ad" "${tohumlar[@]}" \
        >"$klasor/cikti/$ad.log" 2>&1 &
      kosan[$!]=$ad
    done
    while [ ${#kosan[@]} -gt 0 ]; do biri_bitsin; done
    if [ ${#basarisiz[@]} -gt 0 ]; then
      echo "Hata bulan fuzz hedefleri: ${basarisiz[*]} (girdiler $klasor/cikti/ altında)" >&2
      exit 1
    fi
    ;;
  *)
    echo "Kullanım: scripts/build.sh run|test|demo|galeri|sanitize|fuzz [sn] [cekirdek|uygulama [hedef...]]|build" >&2
    exit 2
    ;;
esac
