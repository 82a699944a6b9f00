#!/usr/bin/python3
# Gerçek programın uçtan uca koşuları: build/runner/lorbek sanal ekranda, gösterim verili sahte
# hizmete yöneltilmiş olarak açılır ve yalnız dışarıdan sürülür.
#   uctan_uca.py --yapi <build> --kosu isletme|isletme-web|isletme-kok|sakin
# isletme-kok: root olarak, web motorunun korumalı alanı kapatılmadan (run gibi); yalnız root iken.
# Sistem python'uyla çalışır (gi + Atspi) ve kendini dbus-run-session içinde yeniden başlatır:
# program ile sürücü aynı, özel oturum veri yolundadır. Xvfb, xdotool ya da AT-SPI yoksa 77 ile
# atlanır.
import argparse
import atexit
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback

sys.dont_write_bytecode = True  # kaynak ağacına __pycache__ yazılmaz
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_araclari import (  # noqa: E402
    Atla,
    Erisim,
    SahteHizmet,
    SanalEkran,
    Surecler,
    Yazici,
    Zaman,
    bekle,
    gerekenler,
    gunluk,
    odakli_pencere,
    pencereler,
    pencereler_hepsi,
    pencereyi_kapat,
    pencereyi_odakla,
    tus,
    yaz,
)

ATLA = 77
OTURUM = "LORBEK_E2E_OTURUMU"
OTURUM_KLASORU = "LORBEK_E2E_OTURUM_KLASORU"
PIN = "2580"


class Kosu:
    def __init__(self, yapi, web, kok=False):
        self.yapi = yapi
        self.web = web
        self.kok = kok
        self.s = Surecler()
        self.e = Erisim()
        self.program = None
        self.klasor = tempfile.mkdtemp(prefix="lorbek-e2e-")

    # --- ortam ---------------------------------------------------------------------------------

    def hazirla(self):
        self.ekran = SanalEkran(self.s)
        # Erişilebilirlik veri yolu bu oturumda; Qt ona her zaman bağlanır.
        self.s.baslat(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self.hizmet = SahteHizmet(self.s, f"{self.yapi}/tests/sahte_servis/sahte_servis_calistir")
        gunluk(f"hizmet {self.hizmet.adres}")

    def ortam(self):
        env = dict(os.environ)
        for k in ("QT_QPA_PLATFORM", "LORBEK_ARAYUZ_TESTI", OTURUM):
            env.pop(k, None)
        env.update(
            XDG_DATA_HOME=f"{self.klasor}/veri",
            XDG_CONFIG_HOME=f"{self.klasor}/ayar",
            XDG_CACHE_HOME=f"{self.klasor}/onbellek",
            XDG_RUNTIME_DIR=f"{self.klasor}/calisma",
            LORBEK_MERKEZ_ADRESI=self.hizmet.adres,
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
            QT_QPA_PLATFORM="xcb",
            QTWEBENGINE_DISABLE_SANDBOX="1",
        )
        if not self.web:
            env["LORBEK_ARAYUZ_TESTI"] = "1"
        if self.kok:
            # Dağıtılan program gibi: korumalı alanı kimse kapatmaz.
            for k in ("QTWEBENGINE_DISABLE_SANDBOX", "QTWEBENGINE_CHROMIUM_FLAGS"):
                env.pop(k, None)
        for k in ("veri", "ayar", "onbellek", "calisma"):
            os.makedirs(f"{self.klasor}/{k}", mode=0o700, exist_ok=True)
        return env

    def baslat(self):
        for deneme in range(2):
            with open(f"{self.klasor}/program.log", "a") as kayit:
                self.program = self.s.baslat(
                    [f"{self.yapi}/runner/lorbek"],
                    env=self.ortam(),
                    stdout=kayit,
                    stderr=subprocess.STDOUT,
                )
            # Program ağaçta görünür ya da biter; çok yüklü makinede sanal ekrana ilk bağlanışı
            # tutmayabiliyordu: o durumda (yalnız o durumda) bir kez daha başlatılır.
            bekle(lambda: self.e.uygulama() or self.program.poll() is not None,
                  "program erişilebilirlik ağacında görünsün", 30)
            if self.program.poll() is None or deneme == 1:
                break
            with open(f"{self.klasor}/program.log") as f:
                if "could not connect to display" not in f.read():
                    break
            gunluk("program sanal ekrana bağlanamadı; yeniden başlatılıyor")
        bekle(self.e.uygulama, "program erişilebilirlik ağacında görünsün", 1)
        self.pencere = pencereyi_odakla(self.program.pid)

    def pencere_yerinde(self, ne):
        """Program gösterdiği üst pencereyi yıkıp yeniden kurmadı (web görünümü gelince de):
        kurulsaydı klavye odağı ve o an yazılan tuşlar yitip giderdi."""
        try:
            bekle(lambda: pencereler(self.program.pid) == [self.pencere], ne, 5)
        except Zaman:
            raise AssertionError(f"{ne}: program penceresi yeniden kuruldu ({self.pencere} → "
                                 f"{pencereler(self.program.pid)})") from None

    def bitir(self):
        self.s.hepsini_kapat()
        shutil.rmtree(self.klasor, ignore_errors=True)

    def tani(self):
        ekran = getattr(self, "ekran", None)
        if ekran is not None:
            durum = "çalışıyor" if ekran.p.poll() is None else f"bitti ({ekran.p.returncode})"
            print(f"Xvfb {ekran.ekran}: {durum}")
            # Ekrana bağlanılamadıysa soketin yerinde olup olmadığı ayırt ettirir.
            numara = ekran.ekran.lstrip(":")
            for yol in (f"/tmp/.X11-unix/X{numara}", f"/tmp/.X{numara}-lock"):
                print(f"{yol}: {'var' if os.path.exists(yol) else 'yok'}")
        try:
            print("--- gösterilen ağaç ---")
            print(self.e.dok())
        except Exception as ex:
            print(f"ağaç okunamadı: {ex}")
        try:
            with open(f"{self.klasor}/program.log") as f:
                print("--- program çıktısı (son) ---")
                print("".join(f.readlines()[-40:]))
        except OSError:
            pass
        if getattr(self, "cikti", None):
            print("--- gösterim çıktısı ---")
            print("\n".join(self.cikti[-30:]))
        # Gösterimin erişilebilirlik köprüsünün kaydı: program ağaçta görünmediyse nedeni.
        gecici = getattr(self, "gecici", None)
        for yol in glob.glob(f"{gecici}/lorbek-demo.*/erisim_koprusu.log") if gecici else []:
            with open(yol, errors="replace") as f:
                print(f"--- {os.path.basename(yol)} ---")
                print("".join(f.readlines()[-40:]))
        if getattr(self, "hizmet", None) is not None:
            print("--- hizmet çıktısı ---")
            print("\n".join(self.hizmet.satirlar[-30:]))

    # --- adımlar -------------------------------------------------------------------------------

    def bas(self, ad, rol="push button", sinir=20.0, sonra=None):
        """Düğmeye basar. Ekran o an yeniden kuruluyorsa (düğüm kaybolur ya da tıklama boşa
        gider) yeniden bulup basar; `sonra` verilirse basışın sonucu odur."""
        for deneme in range(3):
            n = self.e.bekle(rol, ad, sinir)
            try:
                self.e.tikla(n)
            except Exception as ex:  # düğüm tıklanmadan kayboldu
                gunluk(f"'{ad}' yeniden aranıyor: {ex}")
                continue
            if sonra is None:
                return n
            try:
                return bekle(sonra, f"'{ad}' basışının sonucu", 10)
            except Exception:
                if deneme == 2:
                    raise
                gunluk(f"'{ad}' basışı sonuçsuz kaldı, yeniden")
        raise AssertionError(f"'{ad}' basılamadı")

    def alan(self, ad, metin, rol="text"):
        self.e.doldur(self.e.bekle(rol, ad), metin)

    def pin_belirle(self):
        """PIN kurulum kapısı: PIN iki kez."""
        self.e.bekle("heading", "PIN belirleyin", 30)
        for ad in ("PIN", "PIN tekrar"):
            self.e.doldur(self.e.bekle("password text", ad), PIN)
        self.bas("PIN'i kaydet")

    def hesap_dosyalari(self):
        """Veri klasöründeki dosyalar; cihazın ortak güvenli deposu ve çıkıştan sonra açılan
        yeni, boş hesap hariç."""
        klasor = f"{self.klasor}/veri/lorbek"
        dosyalar = set()
        for kok, _, adlar in os.walk(klasor):
            for ad in adlar:
                yol = os.path.relpath(os.path.join(kok, ad), klasor)
                if not yol.startswith(("guvenli_depo.", "lorbek-yeni")):
                    dosyalar.add(yol)
        return dosyalar

    # 1. Kodla eşleme, anlık görüntü, PIN; kabuk (ya da panel).
    def esle(self):
        self.baslat()
        secenek = self.e.bekle("push button", ad_deseni=r"^İşletme / Yönetici girişi", sinir=30)
        self.e.tikla(secenek)
        self.bas("Kodla eşle / QR")
        self.alan("Abone adresi", self.hizmet.adres)
        self.alan("8 haneli eşleme kodu", self.hizmet.esleme_kodu)
        self.bas("Eşle")
        self.pin_belirle()
        self.kabuk_bekle("Çağlayan Gıda, İşletme")
        if self.kok:
            # Web görünümü root olarak başlamaz: program çalışır, uygulama ekranları nedeniyle.
            self.gorunum_bekle("Uygulama ekranları")
            self.e.metni_bekle(r"kendi kullanıcı hesabınızla başlatın\. Uygulama ekranlarına", 30)
            assert self.program.poll() is None, f"program {self.program.returncode} ile kapandı"
            self.anlik_goruntu_bekle()
        elif self.web:
            # Çevrimiçi: önce web paneli.
            self.gorunum_bekle("Web paneli")
            self.e.bekle("document web")
            self.pencere_yerinde("ilk web sayfası")
        else:
            self.anlik_goruntu_bekle()

    def anlik_goruntu_bekle(self):
        # Anlık görüntü indi: kasanın tahmini bakiyesi gösterim verisinden (3.420,50).
        self.e.bekle("label", ad_deseni=r"^Kasa \(tahmini nakit\), üç bin dört yüz yirmi lira elli")

    def gorunum_bekle(self, ad):
        """Masaüstü kabuğunun görünüm seçicisinde işaretli düğme."""
        dugme = self.e.bekle("push button", ad, 30)
        bekle(lambda: self.e.durum(dugme, "checked"), f"'{ad}' görünümü seçili", 30)

    def yerli_ekranlar(self):
        if self.web:
            self.bas("Uygulama ekranları")
            self.gorunum_bekle("Uygulama ekranları")

    def kabuk_bekle(self, firma):
        self.e.bekle("push button", f"Firma değiştir, açık firma: {firma}", 60)

    # 2. Hizmet kesilir: şerit çevrimdışı der (yoklama üç kez 5 sn arayla düşer).
    def kesinti(self):
        self.hizmet.kes()
        self.e.bekle("label", "Bağlantı durumu: Çevrimdışı", 30)
        if self.web:
            # Kabuk kendiliğinden yerli ekranlara geçer ve bantla söyler.
            self.gorunum_bekle("Uygulama ekranları")
            self.e.bekle("label", ad_deseni=r"^Bağlantı yok: uygulama ekranlarına geçildi\.")
            self.anlik_goruntu_bekle()

    # 3. Yazıcı ayarları: ağ yazıcısı, adresi ve otomatik yazdırma.
    def yazici_ayarla(self):
        self.yazici = Yazici()
        self.bas("Ayarlar", sonra=lambda: self.e.bul("heading", "Ayarlar"))
        self.bas("Yazıcı ayarları", sonra=lambda: self.e.bul("heading", "Yazıcı ayarları"))
        tur = self.bas("Ağ (IP)")
        bekle(lambda: self.e.durum(tur, "selected"), "Ağ (IP) seçili", 5)
        self.alan("Yazıcı adresi", f"127.0.0.1:{self.yazici.kapi}")
        kutu = self.e.bekle("check box", "Satıştan sonra fişi otomatik yazdır")
        if not self.e.durum(kutu, "checked"):
            self.e.tikla(kutu)
        bekle(lambda: self.e.durum(kutu, "checked"), "otomatik yazdırma açık", 5)
        self.bas("Geri")
        self.e.bekle("push button", "Yazıcı ayarları")

    # 4. F2, barkod + Enter, "Ödemeye geç", F9: geçici numara; yazıcı fişi alır.
    def sat(self):
        tus("F2")
        arama = self.e.bekle("text", "Ürün adı ya da barkod")
        bekle(lambda: self.e.odakli(arama), "F2 ürün aramasını odaklasın", 5)
        yaz("8690526054012")
        tus("Return")
        self.e.bekle("label", "Torku Banada 400 g sepete eklendi.")
        self.bas("Ödemeye geç", sonra=lambda: self.e.bul("heading", "Ödeme"))
        tus("F9")
        _, metin = self.e.metni_bekle(r"Geçici numara: K-[^ ]+-000001", 20)
        self.gecici_no = re.search(r"K-\S+-000001", metin).group(0)
        gunluk(f"satış {self.gecici_no}")
        bekle(
            lambda: self.gecici_no.encode() in self.yazici.veri(),
            f"yazıcı {self.gecici_no} fişini alsın",
            20,
        )
        veri = self.yazici.veri()
        assert veri.startswith(b"\x1b@"), f"fiş ESC @ ile başlamalı: {veri[:16]!r}"

    # 5. Hizmet döner: satış bir kez, istemci kimliği ve toplamıyla kabul; Kayıtlar gönderildi der.
    def gonder(self):
        self.bas("Yeni satış")
        self.e.bekle("heading", "Satış")
        self.hizmet.ac()
        self.e.bekle("label", "Bağlantı durumu: Çevrimiçi", 40)
        if self.web:
            # Panele dönüşü önerir, kendiliğinden geçmez.
            self.e.bekle("push button", "Web paneline dön")
            self.gorunum_bekle("Uygulama ekranları")

        def satislar():
            return [k for k in self.hizmet.kararlar() if k["kind"] == "sale.create"]

        bekle(lambda: any(k["status"] == "accepted" for k in satislar()), "satış kabul edilsin", 40)
        kabul = [k for k in satislar() if k["status"] == "accepted"]
        assert len(kabul) == 1, f"satış bir kez kabul edilmeli: {kabul}"
        satis = kabul[0]
        assert re.fullmatch(r"[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}",
                            satis["client_uuid"]), satis["client_uuid"]
        assert all(k["client_uuid"] == satis["client_uuid"] for k in satislar()), satislar()
        odemeler = satis["payload"]["payments"]
        toplam = sum(float(o["amount"]) for o in odemeler)
        assert abs(toplam - 89.90) < 0.001 and [o["method"] for o in odemeler] == ["cash"], odemeler
        satirlar = satis["payload"]["lines"]
        assert [(s["quantity"], s["unit_gross"]) for s in satirlar] == [("1", "89.90")], satirlar
        self.kesin_no = satis["final_number"]
        gunluk(f"kabul {satis['client_uuid']} {self.kesin_no}")

        self.bas("Kayıtlar", sonra=lambda: self.e.bul("heading", "Kayıtlar"))
        self.bas("Gönderilen")
        self.e.bekle("label", f"Numara: {self.kesin_no}")
        self.e.bekle("push button", "Bekleyen, 0")

    # 5b. Asistan: gönderilen satıştan sonra "bugün ne kadar satış yaptım" sorusunun cevabı özet
    # ekranının "Bugünkü satış" kartındaki tutarı ve adedi söyler (ikisi de erişilebilirlikten).
    def asistana_satisi_sor(self):
        # Asistan ayarlardan açılır (kapalıyken kabukta düğmesi yok).
        self.bas("Ayarlar", sonra=lambda: self.e.bul("heading", "Ayarlar"))
        kutu = self.e.bekle("check box", "Sesli asistan")
        if not self.e.durum(kutu, "checked"):
            self.e.tikla(kutu)
        # Ayarlar ekranı yeniden kurulur (eski düğüm bayatlar): açıldığını kabuğun düğmesi söyler.
        self.e.bekle("push button", "Sesli asistan", 10)
        self.bas("Özet", sonra=lambda: self.e.bul("heading", "Özet"))
        kart_deseni = r"^Bugünkü satış, (.+), (\d+) satış$"
        cevap_deseni = r"^Bugün satış (.+), (\S+) satış\.$"

        def kart():
            n = self.e.bul(ad_deseni=kart_deseni)
            return re.match(kart_deseni, n.get_name()).groups() if n else None

        def cevap(tutar):
            n = self.e.bul("label", ad_deseni=cevap_deseni)
            m = re.match(cevap_deseni, n.get_name()) if n else None
            return m if m and m.group(1) == tutar else None

        def sor():
            self.e.doldur(self.e.bekle("text", "Komut yazın"), "bugün ne kadar satış yaptım")
            tus("Return")

        tutar, adet = bekle(kart, "özette bugünkü satış kartı", 20)
        assert adet == "1", f"bugün bir satış olmalı: {tutar}, {adet}"
        self.bas("Sesli asistan", sonra=lambda: self.e.bul("text", "Komut yazın"))
        sor()
        m = bekle(lambda: self.e.bul("label", ad_deseni=cevap_deseni), "asistanın cevabı", 20)
        if kart() != (tutar, adet):
            # Arada anlık görüntü indi: kartın yeni rakamıyla bir kez daha sorulur.
            tutar, adet = bekle(kart, "özette bugünkü satış kartı", 20)
            sor()
        m = bekle(lambda: cevap(tutar), f"cevap özetle aynı tutarı söylesin ({tutar})", 20)
        gunluk(f"asistan: {m.group(0)}")
        assert (m.group(1), m.group(2)) == (tutar, "bir"), f"cevap {m.group(0)!r}, özet {tutar}"
        self.bas("Paneli kapat")

    # 6. Yeniden başlatma: kilitli açılır, PIN açar.
    def yeniden_baslat(self):
        pencereyi_kapat(self.program.pid)
        self.program.wait(30)
        assert self.program.returncode == 0, f"program {self.program.returncode} ile kapandı"
        self.baslat()
        pin = self.e.bekle("password text", "PIN", 30)
        assert self.e.bul("push button", ad_deseni=r"^Firma değiştir") is None, "kilitsiz açıldı"
        # Web paneli kilidin altında kurulurken pencere yerinde kalır: odak bir kez verildi, PIN
        # alanı onu tutar ve yazılan tuşlar ona gider.
        try:
            bekle(lambda: self.e.odakli(pin) and odakli_pencere() == self.pencere,
                  "PIN alanı odaklı", 10)
        except Zaman:
            raise AssertionError(
                f"PIN alanı odaklı değil: alan odakta {self.e.odakli(pin)}, X odağı "
                f"{odakli_pencere()}, program penceresi {self.pencere} "
                f"(şimdi {pencereler(self.program.pid)})") from None
        yaz(PIN)
        tus("Return")
        self.kabuk_bekle("Çağlayan Gıda, İşletme")
        if self.web:
            self.gorunum_bekle("Web paneli")
            self.e.bekle("document web")
        self.pencere_yerinde("kilitli açılış")

    # 7. Siteye geçiş: bölümleri görünür.
    def siteye_gec(self):
        self.e.tikla(self.e.bekle("push button", ad_deseni=r"^Firma değiştir"))
        self.bas("Yeşil Vadi Sitesi")
        self.kabuk_bekle("Yeşil Vadi Sitesi, Apartman")
        self.yerli_ekranlar()
        self.bas("Bölümler", sonra=lambda: self.e.bul("heading", "Bölümler ve borç durumu"))
        self.e.bekle("push button", ad_deseni=r"^A Blok / 10, Açık bin beş yüz lira")

    # 8. Çıkış: giriş seçimi; hesabın dosyası kalmaz.
    def cikis(self):
        dosyalar = self.hesap_dosyalari()
        assert any(d.endswith(".db") for d in dosyalar), f"eşli hesabın veritabanı yok: {dosyalar}"
        self.bas("Ayarlar", sonra=lambda: self.e.bul("heading", "Ayarlar"))
        pencere = self.bas(
            "Cihazı bu hesaptan çıkar",
            sonra=lambda: self.e.bul("dialog", "Cihaz bu hesaptan çıkarılsın mı?"),
        )
        self.e.tikla(bekle(lambda: self.e.bul("push button", "Çıkar", kok=pencere), "Çıkar"))
        self.e.bekle("heading", "Nasıl giriş yapacaksınız?", 30)
        kalan = dosyalar & self.hesap_dosyalari()
        assert not kalan, f"hesabın dosyaları kaldı: {kalan}"

    def isletme(self):
        for ad, adim in (
            ("1 eşleme", self.esle),
            ("2 kesinti", self.kesinti),
            ("3 yazıcı", self.yazici_ayarla),
            ("4 satış", self.sat),
            ("5 gönderim", self.gonder),
            ("5b asistan", self.asistana_satisi_sor),
            ("6 yeniden başlatma", self.yeniden_baslat),
            ("7 site", self.siteye_gec),
            ("8 çıkış", self.cikis),
        ):
            gunluk(f"adım {ad}")
            adim()

    # Root: eşleme ve PIN'den sonra program açık; uygulama ekranlarında satış yapılır ve gider.
    def isletme_kok(self):
        for ad, adim in (
            ("1 eşleme", self.esle),
            ("2 yazıcı", self.yazici_ayarla),
            ("3 satış", self.sat),
        ):
            gunluk(f"adım {ad}")
            adim()
        bekle(
            lambda: any(k["kind"] == "sale.create" and k["status"] == "accepted"
                        for k in self.hizmet.kararlar()),
            "satış kabul edilsin",
            40,
        )
        assert self.program.poll() is None, f"program {self.program.returncode} ile kapandı"

    # Gösterim, README'deki komutla (derleme adımı atlanarak): anahtarlık sorusu yok, giriş
    # seçimine gelinir; basılan kodla eşlenir, bir tahsilat eşitlenince carinin bakiyesi ve özetin
    # günlük rakamı değişir; pencere kapanınca da SIGTERM'de de gösterimin hiçbir süreci ve
    # klasörü kalmaz.
    def gosterim_baslat(self):
        self.gecici = os.path.join(self.klasor, "gosterim")
        os.makedirs(self.gecici, exist_ok=True)
        env = self.ortam()
        for k in ("LORBEK_MERKEZ_ADRESI", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"):
            env.pop(k, None)
        # Program gösterimin özel oturum veri yolundadır; erişilebilirlik veri yolunu oradaki
        # köprü bildirir. Qt 6.4 AT_SPI_BUS_ADDRESS verilince erişilebilirliği hiç açmıyor.
        env.pop("AT_SPI_BUS_ADDRESS", None)
        env.update(TMPDIR=self.gecici, LORBEK_DERLENMIS_YAPI=self.yapi)
        kok = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        self.betik = self.s.baslat(
            ["bash", os.path.join(kok, "scripts/build.sh"), "demo"],
            env=env, cwd=kok, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT, text=True,
        )
        self.cikti = []
        threading.Thread(target=lambda: [self.cikti.append(x.rstrip("\n")) for x in self.betik.stdout],
                         daemon=True).start()
        satir = bekle(lambda: next((x for x in self.cikti if x.startswith("Eşleme kodu: ")), None),
                      "gösterim eşleme kodunu yazsın", 30)
        self.kod = satir.split(": ", 1)[1].strip()
        self.adres = re.match(r"Adres: (http://\S+)",
                              next(x for x in self.cikti if x.startswith("Adres: "))).group(1)
        # Güvenli depo ilk yazışında anahtarını geçici klasördeki dosyasına koyar (Secret Service
        # yok); anahtarlık açılsaydı parola penceresi o anda çıkardı.
        bekle(lambda: glob.glob(f"{self.gecici}/lorbek-demo.*/veri/**/guvenli_depo.anahtar",
                                recursive=True), "güvenli depo anahtarı dosyada", 60)

        def program_penceresi():
            for w in pencereler_hepsi():
                pid = subprocess.run(["xdotool", "getwindowpid", w], capture_output=True,
                                     text=True).stdout.strip()
                if pid and open(f"/proc/{pid}/comm").read().strip() == "lorbek":
                    return int(pid)
            return None

        pid = bekle(program_penceresi, "programın penceresi", 60)
        self.e.bekle("push button", ad_deseni=r"^İşletme / Yönetici girişi", sinir=60)
        # Giriş seçimindeyken ekranda programınkinden başka üst düzey pencere yok (anahtarlık
        # parolası sorulmadı).
        yabanci = [w for w in pencereler_hepsi()
                   if subprocess.run(["xdotool", "getwindowpid", w], capture_output=True,
                                     text=True).stdout.strip() != str(pid)]
        assert not yabanci, f"başka pencereler: {yabanci}"
        pencereyi_odakla(pid)
        return pid

    def gosterim_kaydi(self, onek):
        """Gösterimin sahte hizmetinin (kaydı gösterimin klasöründe) `onek`li JSON satırları,
        sırayla."""
        satirlar = []
        for yol in glob.glob(f"{self.gecici}/lorbek-demo.*/sahte_servis.txt"):
            with open(yol) as f:
                satirlar += [json.loads(x.split(": ", 1)[1]) for x in f if x.startswith(onek)]
        return satirlar

    # Basılan adres ve kodla eşleme, PIN; web paneli, sonra uygulama ekranları.
    def gosterim_esle(self):
        self.e.tikla(self.e.bekle("push button", ad_deseni=r"^İşletme / Yönetici girişi"))
        self.bas("Kodla eşle / QR")
        self.alan("Abone adresi", self.adres)
        self.alan("8 haneli eşleme kodu", self.kod)
        self.bas("Eşle")
        self.pin_belirle()
        self.kabuk_bekle("Çağlayan Gıda, İşletme")
        self.gorunum_bekle("Web paneli")
        self.yerli_ekranlar()

    # Ahmet Öztürk'ten 250 TL nakit tahsilat: hizmet kabul eder; eşitlemeden sonra carinin
    # bakiyesi 1.250'den 1.000'e, özetin bugünkü tahsilatı sıfırdan 250'ye, kasa 3.670,50'ye.
    def gosterim_tahsilat(self):
        self.bas("Özet", sonra=lambda: self.e.bul("label", ad_deseni=r"^Bugünkü tahsilat, "))
        onceki = self.e.bul("label", ad_deseni=r"^Bugünkü tahsilat, ").get_name()
        assert "Bugün henüz yok" in onceki, onceki
        tus("F3")
        self.e.bekle("heading", "Tahsilat ve ödeme")
        self.alan("Cari adı, VKN ya da telefon", "Ahmet")
        self.e.tikla(self.e.bekle("push button", ad_deseni=r"^Ahmet Öztürk, Bakiye 1\.250,00 "))
        self.alan("Tutar", "250")
        self.bas("Tahsilatı kaydet")

        def tahsilat():
            return [k for k in self.gosterim_kaydi("Olay kararı: ")
                    if k["kind"] == "payment.create" and k["status"] == "accepted"]

        kabul = bekle(tahsilat, "tahsilat kabul edilsin", 40)
        assert len(kabul) == 1 and kabul[0]["payload"]["amount"] in ("250", "250.00"), kabul

        # Hizmetin eşitlemeden sonra verdiği görüntü tahsilatı taşır (programın yerel tahmini
        # değil).
        def tasiyan_goruntu():
            for g in self.gosterim_kaydi("Anlık görüntü: "):
                cari = {c["id"]: c["balance"] for c in g["contacts"]}
                bugun = g["summary"]["collections_today"]
                if (g["company_id"] == 1 and cari.get(1) == "1000.00"
                        and bugun == {"count": 1, "total": "250.00"}):
                    return g
            return None

        bekle(tasiyan_goruntu, "hizmet tahsilatı taşıyan görüntüyü versin", 40)
        self.bas("Özet", sonra=lambda: self.e.bul("label", ad_deseni=r"^Bekleyen kayıt, "))
        self.e.bekle("label", ad_deseni=r"^Bekleyen kayıt, .*Gönderilecek kayıt yok", sinir=30)
        self.e.bekle("label", ad_deseni=r"^Bugünkü tahsilat, iki yüz elli lira", sinir=30)
        self.e.bekle("label",
                     ad_deseni=r"^Kasa \(tahmini nakit\), üç bin altı yüz yetmiş lira elli",
                     sinir=30)
        tus("F3")
        self.alan("Cari adı, VKN ya da telefon", "Ahmet")
        self.e.bekle("push button", ad_deseni=r"^Ahmet Öztürk, Bakiye 1\.000,00 ", sinir=30)

    # Yeşil Vadi Sitesi'nde A Blok / 10'un maliki Ayşe Yılmaz'dan 500 TL aidat: hizmet bir kez
    # işler; eşitlemeden sonra bölümün açığı 1.500'den 1.000'e iner (iki kez düşülmüş 500 değil),
    # hizmetin görüntüsü de öyle der.
    def gosterim_aidat(self):
        self.e.tikla(self.e.bekle("push button", ad_deseni=r"^Firma değiştir"))
        self.bas("Yeşil Vadi Sitesi")
        self.kabuk_bekle("Yeşil Vadi Sitesi, Apartman")
        self.yerli_ekranlar()
        self.bas("Bölümler", sonra=lambda: self.e.bul("heading", "Bölümler ve borç durumu"))
        self.e.bekle("push button", ad_deseni=r"^A Blok / 10, Açık bin beş yüz lira")
        self.bas("Tahsilat", sonra=lambda: self.e.bul("heading", "Aidat tahsilatı"))
        self.alan("Bölüm ya da kişi ara", "A Blok / 10")
        self.e.tikla(self.e.bekle("push button", ad_deseni=r"^A Blok / 10, Açık bin beş yüz lira"))
        self.e.tikla(self.e.bekle(None, "Ayşe Yılmaz, Malik"))
        self.alan("Tutar", "500")
        self.bas("Tahsilatı kaydet")

        def aidat():
            return [k for k in self.gosterim_kaydi("Olay kararı: ")
                    if k["kind"] == "aidat.collect" and k["status"] == "accepted"]

        kabul = bekle(aidat, "aidat tahsilatı kabul edilsin", 40)
        assert len(kabul) == 1 and kabul[0]["payload"]["amount"] in ("500", "500.00"), kabul

        def tasiyan_goruntu():
            for g in self.gosterim_kaydi("Anlık görüntü: "):
                acik = {d["unit_id"]: d["open"] for d in g.get("debts", [])}
                if g["company_id"] == 7 and acik.get(1) == "1000.00":
                    return g
            return None

        bekle(tasiyan_goruntu, "hizmet tahsilatı taşıyan görüntüyü versin", 40)
        self.bas("Bölümler", sonra=lambda: self.e.bul("heading", "Bölümler ve borç durumu"))
        self.e.bekle("push button", ad_deseni=r"^A Blok / 10, Açık bin lira", sinir=30)
        assert self.e.bul("push button", ad_deseni=r"^A Blok / 10, Açık beş yüz lira") is None

    def gosterim_bitti(self):
        self.betik.wait(30)
        def kalan():
            return [p for p in os.listdir("/proc") if p.isdigit() and self._gosterimde(p)]
        bekle(lambda: not kalan(), "gösterimin süreçleri bitsin", 10)
        kalanlar = [os.path.join(k, a) for k, _, d in os.walk(self.gecici) for a in d]
        assert not os.listdir(self.gecici), f"gösterim klasörü kaldı: {kalanlar[:20]}"

    def _gosterimde(self, pid):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                # Betik, hizmet ve veri yolu bu TMPDIR'la; program onun altındaki bir klasörle.
                isaret = f"TMPDIR={self.gecici}".encode()
                return any(e == isaret or e.startswith(isaret + b"/")
                           for e in f.read().split(b"\0"))
        except OSError:
            return False

    def gosterim(self):
        gunluk("gösterim: giriş seçimi")
        pid = self.gosterim_baslat()
        gunluk("gösterim: eşleme")
        self.gosterim_esle()
        gunluk("gösterim: tahsilat ve eşitleme")
        self.gosterim_tahsilat()
        gunluk("gösterim: aidat tahsilatı ve bölümün borcu")
        self.gosterim_aidat()
        gunluk("gösterim: pencere kapanır")
        pencereyi_kapat(pid)
        self.gosterim_bitti()
        gunluk("gösterim: betiğe SIGTERM")
        self.gosterim_baslat()
        self.betik.terminate()
        self.gosterim_bitti()

    # Sakin: e-posta, kod, PIN iki kez; özet bakiyeyi gösterir.
    def sakin(self):
        self.baslat()
        secenek = self.e.bekle("push button", ad_deseni=r"^Sakin girişi", sinir=30)
        self.e.tikla(secenek)
        self.alan("E-posta", self.hizmet.sakin_epostasi)
        self.bas("Kod gönder")
        self.alan("Giriş kodu", self.hizmet.sakin_kodu)
        self.bas("Giriş yap")
        self.pin_belirle()
        if self.web:
            self.gorunum_bekle("Web paneli")
            self.yerli_ekranlar()
        self.e.bekle("page tab", "Özet", 30)
        self.e.bekle("push button", ad_deseni=r"^Toplam bakiye: 1\.500,00 lira borç", sinir=30)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--yapi", required=True)
    ap.add_argument("--kosu", required=True,
                    choices=("isletme", "isletme-web", "isletme-kok", "sakin", "gosterim"))
    a = ap.parse_args()
    try:
        gerekenler()
    except Atla as ex:
        print(f"Atlandı: {ex}")
        return ATLA
    if a.kosu == "isletme-kok" and os.geteuid() != 0:
        print("Atlandı: root değil")
        return ATLA
    if os.environ.get(OTURUM) != "1":
        # Program ile sürücü kendi, özel oturum veri yolunu paylaşır (erişilebilirlik orada).
        os.environ[OTURUM] = "1"
        # Oturumun D-Bus'la başlattığı hizmetler (anahtarlık) de bu koşunun klasörlerini kullanır:
        # koşut koşular ve makinenin kendi anahtarlığı birbirine karışmaz.
        oturum = tempfile.mkdtemp(prefix="lorbek-e2e-oturum.")
        os.environ[OTURUM_KLASORU] = oturum
        for ad, alt in (("XDG_DATA_HOME", "veri"), ("XDG_CONFIG_HOME", "ayar"),
                        ("XDG_CACHE_HOME", "onbellek"), ("XDG_RUNTIME_DIR", "calisma")):
            os.makedirs(os.path.join(oturum, alt), mode=0o700)
            os.environ[ad] = os.path.join(oturum, alt)
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv])
    if os.environ.get(OTURUM_KLASORU):
        atexit.register(shutil.rmtree, os.environ[OTURUM_KLASORU], True)
    kosu = Kosu(os.path.abspath(a.yapi),
                web=a.kosu in ("isletme-web", "isletme-kok", "sakin", "gosterim"),
                kok=a.kosu == "isletme-kok")
    basla = time.monotonic()
    try:
        kosu.hazirla()
        if a.kosu == "sakin":
            kosu.sakin()
        elif a.kosu == "isletme-kok":
            kosu.isletme_kok()
        elif a.kosu == "gosterim":
            kosu.gosterim()
        else:
            kosu.isletme()
    except Exception:  # Zaman ve AssertionError dahil: tanı yazılır
        traceback.print_exc()
        kosu.tani()
        return 1
    finally:
        kosu.bitir()
    gunluk(f"{a.kosu}: geçti ({time.monotonic() - basla:.0f} sn)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
