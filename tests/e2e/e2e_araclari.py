# Uçtan uca koşuların araçları: sanal ekran, erişilebilirlik veri yolu, sahte hizmet, yerel döngü
# yazıcısı ve program; pencereye yalnız dışarıdan (X tuş ve işaretçi olayları, AT-SPI rolleri ve
# adları) dokunulur. Sistem python'u ile çalışır (gi + Atspi 2.0).
import fcntl
import json
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import threading
import time


class Atla(Exception):
    """Gereken bir sistem aracı yok: koşu atlanır."""


class Zaman(Exception):
    pass


def gunluk(metin):
    print(f"[{time.monotonic() - _BASLANGIC:6.1f}s] {metin}", flush=True)


_BASLANGIC = time.monotonic()


def bekle(kosul, tarif, sinir=20.0, aralik=0.1):
    """kosul() doğru (ya da boş olmayan) bir değer dönene dek yoklar; sınırda hata verir."""
    son = time.monotonic() + sinir
    while True:
        try:
            deger = kosul()
        except Zaman:
            raise
        except Exception as e:  # AT-SPI ağacı değişirken nesneler kaybolabilir
            deger = None
            hata = e
        else:
            hata = None
        if deger:
            return deger
        if time.monotonic() > son:
            ek = f" (son hata: {hata})" if hata else ""
            raise Zaman(f"{sinir:.0f} sn içinde olmadı: {tarif}{ek}")
        time.sleep(aralik)


def gerekenler():
    eksik = [p for p in ("Xvfb", "xdotool", "dbus-run-session") if shutil.which(p) is None]
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        eksik.append("at-spi-bus-launcher (at-spi2-core)")
    try:
        import gi

        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi  # noqa: F401
    except (ImportError, ValueError):
        eksik.append("python3-gi + gir1.2-atspi-2.0")
    if eksik:
        raise Atla("eksik: " + ", ".join(eksik))


# --- Süreçler ----------------------------------------------------------------------------------


class Surecler:
    """Başlatılan süreçleri tutar; bitişte yalnız kendi başlattıklarını, sırayla kapatır."""

    def __init__(self):
        self.liste = []

    def baslat(self, komut, **kw):
        p = subprocess.Popen(komut, start_new_session=True, **kw)
        self.liste.append(p)
        return p

    def kapat(self, p, sinir=10.0):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(sinir)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()

    def hepsini_kapat(self):
        for p in reversed(self.liste):
            self.kapat(p, 5.0)


class SanalEkran:
    """Kendi Xvfb'miz. Numarayı Xvfb kendisi seçer (-displayfd). Aynı anda başlayan iki Xvfb aynı
    numarayı denerken birinin soketi ötekince silinebildiğinden başlatma bir dosya kilidiyle
    sıraya girer ve sunucuya gerçekten bağlanılabildiği denenir; olmazsa yenisi başlatılır."""

    OLCU = "1366x768"
    KILIT = "/tmp/lorbek-e2e-xvfb.kilit"

    def __init__(self, surecler):
        with self._kilit_dosyasi() as kilit:
            fcntl.flock(kilit, fcntl.LOCK_EX)
            try:
                for _ in range(5):
                    p, ekran = self._baslat(surecler)
                    if p is not None:
                        try:
                            bekle(lambda: self._baglanir(ekran), "Xvfb bağlantısı", 10, 0.05)
                            self.p, self.ekran = p, ekran
                            os.environ["DISPLAY"] = ekran
                            self._turkce_harfler(ekran)
                            return
                        except Zaman:
                            surecler.kapat(p)
                raise Zaman("Xvfb başlatılamadı")
            finally:
                fcntl.flock(kilit, fcntl.LOCK_UN)

    @classmethod
    def _kilit_dosyasi(cls):
        """Makinenin bütün kullanıcılarının ortak kilidi: başka bir kullanıcının açtığı dosya
        yalnız okunabilir; flock okunan dosyada da kilitler."""
        try:
            return open(cls.KILIT, "a")
        except PermissionError:
            return open(cls.KILIT)

    def _baslat(self, surecler):
        oku, yaz = os.pipe()
        try:
            p = surecler.baslat(
                # -noreset: son istemci kopunca sunucu kendini baştan kurmaz (o arada bağlanan
                # program ekrana bağlanamıyordu).
                ["Xvfb", "-displayfd", str(yaz), "-screen", "0", self.OLCU + "x24",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(yaz,),
                stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL,
            )
            os.close(yaz)
            yaz = None
            numara = b""
            son = time.monotonic() + 15
            while not numara.endswith(b"\n"):
                kalan = son - time.monotonic()
                if kalan <= 0 or p.poll() is not None:
                    surecler.kapat(p)
                    return None, None
                hazir, _, _ = select.select([oku], [], [], min(kalan, 0.5))
                if hazir:
                    parca = os.read(oku, 16)
                    if not parca:
                        surecler.kapat(p)
                        return None, None
                    numara += parca
        finally:
            os.close(oku)
            if yaz is not None:
                os.close(yaz)
        return p, ":" + numara.decode().strip()

    @staticmethod
    def _turkce_harfler(ekran):
        """Türkçe harfleri tuş haritasının boş tuşlarına kalıcı olarak bağlar. Haritada olmayan harfi
        xdotool geçici bir tuşa bağlayıp basar ve bağı hemen çözer; yüklü makinede program tuşu
        çözülmüş haritayla okuyup harfi düşürüyordu. Olmazsa xdotool'un geçici bağına kalınır."""
        harfler = [("udiaeresis", "Udiaeresis"), ("odiaeresis", "Odiaeresis"),
                   ("ccedilla", "Ccedilla"), ("scedilla", "Scedilla"), ("gbreve", "Gbreve"),
                   ("idotless", "Iabovedot")]
        try:
            dokum = subprocess.run(["xkbcomp", "-xkb", ekran, "-"], capture_output=True,
                                   text=True, timeout=10).stdout
            bas = dokum.index("xkb_symbols")
            son = dokum.index("\n};", bas)
            kodlar = re.findall(r"^\s*<(\w+)>\s*=\s*\d+;", dokum[:bas], re.M)
            kullanilan = set(re.findall(r"key\s+<(\w+)>", dokum[bas:son]))
            bos = [k for k in kodlar if k not in kullanilan]
            if len(bos) < len(harfler):
                return
            ekler = "".join(f"    key <{k}> {{ [ {a}, {b} ] }};\n" for k, (a, b) in zip(bos, harfler))
            subprocess.run(["xkbcomp", "-", ekran], input=dokum[:son] + "\n" + ekler + dokum[son:],
                           text=True, capture_output=True, timeout=10)
        except (OSError, ValueError, subprocess.SubprocessError):
            pass

    @staticmethod
    def _baglanir(ekran):
        olcu = subprocess.run(
            ["xdotool", "getdisplaygeometry"],
            env=dict(os.environ, DISPLAY=ekran),
            capture_output=True,
            text=True,
        ).stdout.split()
        return "x".join(olcu) == SanalEkran.OLCU


class SahteHizmet:
    """Gösterim verili sahte hizmet: adresi, kodları ve her olay kararını satır satır yazar."""

    def __init__(self, surecler, program):
        self.p = surecler.baslat(
            [program, "--demo"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True
        )
        self.satirlar = []
        self._kilit = threading.Lock()
        threading.Thread(target=self._oku, daemon=True).start()
        bekle(lambda: self.satir(r"^Sakin girişi: "), "sahte hizmet başlasın", 15)
        self.adres = re.match(r"Adres: (http://\S+)", self.satir(r"^Adres: ")).group(1)
        self.esleme_kodu = self.satir(r"^Eşleme kodu: ").split(": ", 1)[1].strip()
        m = re.match(r"Sakin girişi: (\S+), kod (\S+)", self.satir(r"^Sakin girişi: "))
        self.sakin_epostasi, self.sakin_kodu = m.group(1), m.group(2)

    def _oku(self):
        for satir in self.p.stdout:
            with self._kilit:
                self.satirlar.append(satir.rstrip("\n"))

    def satir(self, desen):
        with self._kilit:
            for s in self.satirlar:
                if re.search(desen, s):
                    return s
        return None

    def kararlar(self):
        """Hizmetin verdiği olay kararları (her biri: status, event)."""
        with self._kilit:
            return [
                json.loads(s.split(": ", 1)[1])
                for s in self.satirlar
                if s.startswith("Olay kararı: ")
            ]

    def kes(self):
        n = len(self.satirlar)
        self.p.send_signal(signal.SIGUSR1)
        bekle(lambda: "Hizmet kesildi." in self.satirlar[n:], "hizmet kesilsin", 5)

    def ac(self):
        n = len(self.satirlar)
        self.p.send_signal(signal.SIGUSR2)
        bekle(lambda: "Hizmet yeniden açık." in self.satirlar[n:], "hizmet açılsın", 5)


class Yazici:
    """Yerel döngüde ESC/POS yazıcısı: 9100 benzeri bir TCP kapısı; gelen baytları biriktirir."""

    def __init__(self):
        self.sunucu = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sunucu.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sunucu.bind(("127.0.0.1", 0))
        self.sunucu.listen(4)
        self.kapi = self.sunucu.getsockname()[1]
        self._veri = bytearray()
        self._kilit = threading.Lock()
        threading.Thread(target=self._dinle, daemon=True).start()

    def _dinle(self):
        while True:
            try:
                baglanti, _ = self.sunucu.accept()
            except OSError:
                return
            threading.Thread(target=self._oku, args=(baglanti,), daemon=True).start()

    def _oku(self, baglanti):
        with baglanti:
            while True:
                parca = baglanti.recv(65536)
                if not parca:
                    return
                with self._kilit:
                    self._veri += parca

    def veri(self):
        with self._kilit:
            return bytes(self._veri)


# --- Erişilebilirlik --------------------------------------------------------------------------


def atspi():
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi

    return Atspi


class Erisim:
    """Masaüstündeki programın AT-SPI ağacında rol + adla arama, tıklama, yazma."""

    def __init__(self, uygulama_adi="lorbek"):
        self.A = atspi()
        self.uygulama_adi = uygulama_adi

    def uygulama(self):
        masaustu = self.A.get_desktop(0)
        for i in range(masaustu.get_child_count()):
            u = masaustu.get_child_at_index(i)
            if u is not None and u.get_name() == self.uygulama_adi:
                return u
        return None

    @staticmethod
    def rol(nesne):
        return nesne.get_role_name()

    def durum(self, nesne, ad):
        return nesne.get_state_set().contains(getattr(self.A.StateType, ad.upper()))

    def gorunur(self, nesne):
        return self.durum(nesne, "showing")

    def hepsi(self, kok=None, gizli=False):
        """Ağacın gösterilen düğümleri (derinlik öncelikli)."""
        kok = kok or self.uygulama()
        if kok is None:
            return
        yigin = [kok]
        while yigin:
            n = yigin.pop()
            if n is None:
                continue
            try:
                if n is not kok and not gizli and not self.gorunur(n):
                    continue
                yield n
                sayi = n.get_child_count()
            except Exception:
                continue
            for i in reversed(range(min(sayi, 2000))):
                yigin.append(n.get_child_at_index(i))

    def bul(self, rol=None, ad=None, kok=None, ad_deseni=None):
        for n in self.hepsi(kok):
            try:
                if rol and self.rol(n) != rol:
                    continue
                isim = n.get_name() or ""
                if ad is not None and isim != ad:
                    continue
                if ad_deseni is not None and not re.search(ad_deseni, isim):
                    continue
                return n
            except Exception:
                continue
        return None

    def bekle(self, rol=None, ad=None, sinir=20.0, ad_deseni=None):
        tarif = f"{rol or '*'} '{ad if ad is not None else ad_deseni}'"
        return bekle(lambda: self.bul(rol, ad, ad_deseni=ad_deseni), tarif, sinir)

    def yok_bekle(self, rol=None, ad=None, sinir=20.0):
        bekle(lambda: self.bul(rol, ad) is None, f"{rol} '{ad}' kaybolsun", sinir)

    def metin(self, nesne):
        try:
            t = nesne.get_text_iface()
            if t is not None:
                return t.get_text(0, t.get_character_count())
        except Exception:
            pass
        return ""

    def metni_bekle(self, desen, sinir=20.0, rol=None):
        """Adı, tarifi ya da metni desene uyan bir düğüm."""

        def ara():
            for n in self.hepsi():
                try:
                    if rol and self.rol(n) != rol:
                        continue
                    for t in (n.get_name(), n.get_description(), self.metin(n)):
                        if t and re.search(desen, t):
                            return n, t
                except Exception:
                    continue
            return None

        return bekle(ara, f"metin /{desen}/", sinir)

    def merkez(self, nesne):
        k = nesne.get_extents(self.A.CoordType.SCREEN)
        return k.x + k.width // 2, k.y + k.height // 2

    def acik_nokta(self, nesne):
        """Düğümün atalarınca kırpılmamış orta noktası; kaydırma alanının dışındaysa boş."""
        k = nesne.get_extents(self.A.CoordType.SCREEN)
        x0, y0, x1, y1 = k.x, k.y, k.x + k.width, k.y + k.height
        p = nesne.get_parent()
        while p is not None and self.rol(p) != "application":
            a = p.get_extents(self.A.CoordType.SCREEN)
            x0, y0 = max(x0, a.x), max(y0, a.y)
            x1, y1 = min(x1, a.x + a.width), min(y1, a.y + a.height)
            p = p.get_parent()
        if x1 - x0 < 4 or y1 - y0 < 4:
            return None
        return (x0 + x1) // 2, (y0 + y1) // 2

    def gorunene_kaydir(self, nesne):
        """Kaydırma alanında görünmeyen düğüme fare tekerleğiyle yaklaşır; açık noktası ya da
        boş."""
        ata = nesne.get_parent()
        while ata is not None and self.rol(ata) != "application":
            if self.rol(ata) in ("filler", "scroll pane", "viewport") and self.acik_nokta(ata):
                a = ata.get_extents(self.A.CoordType.SCREEN)
                k = nesne.get_extents(self.A.CoordType.SCREEN)
                if k.y >= a.y + a.height or k.y + k.height <= a.y:
                    break
            ata = ata.get_parent()
        if ata is None or self.rol(ata) == "application":
            return None
        x, y = self.acik_nokta(ata)
        for _ in range(30):
            k = nesne.get_extents(self.A.CoordType.SCREEN)
            a = ata.get_extents(self.A.CoordType.SCREEN)
            if self.acik_nokta(nesne) and a.y <= k.y and k.y + k.height <= a.y + a.height:
                break
            dugme = "5" if k.y + k.height > a.y + a.height else "4"  # aşağı / yukarı
            xdotool("mousemove", "--sync", str(x), str(y), "click", dugme)
        self.yerlesim_dursun(nesne)
        return self.acik_nokta(nesne)

    def yerlesim_dursun(self, nesne):
        """Sayfa yeni açıldıysa yerleşim oturana dek: kutusu art arda iki okumada aynı."""
        onceki = None

        def durdu():
            nonlocal onceki
            k = nesne.get_extents(self.A.CoordType.SCREEN)
            simdi = (k.x, k.y, k.width, k.height)
            ayni = simdi == onceki
            onceki = simdi
            return ayni

        bekle(durdu, f"'{nesne.get_name()}' yerinde dursun", 5, 0.1)

    def tikla(self, nesne):
        """Görünen düğüme işaretçiyle tıklar; kaydırılıp gizlenmişse klavye odağı ve boşluk."""
        self.yerlesim_dursun(nesne)
        nokta = self.acik_nokta(nesne) or self.gorunene_kaydir(nesne)
        if nokta is None:
            self.odakla(nesne)
            bekle(lambda: self.odakli(nesne), f"'{nesne.get_name()}' odaklansın", 5)
            tus("space")
            return
        xdotool("mousemove", "--sync", str(nokta[0]), str(nokta[1]), "click", "1")

    def eylem(self, nesne, ad=None):
        e = nesne.get_action_iface()
        for i in range(e.get_n_actions()):
            if ad is None or e.get_action_name(i) == ad:
                return e.do_action(i)
        raise RuntimeError(f"eylem yok: {ad}")

    def odakla(self, nesne):
        nesne.get_component_iface().grab_focus()

    def odakli(self, nesne):
        return self.durum(nesne, "focused")

    def doldur(self, nesne, metin):
        """Alanı tıklayıp odaklar, içini seçip siler ve metni yazar."""
        self.tikla(nesne)
        bekle(lambda: self.odakli(nesne), f"'{nesne.get_name()}' odaklansın", 5)
        if self.rol(nesne) == "password text":  # gizli alan yalnız uzunluğunu söyler
            dolu = lambda: nesne.get_text_iface().get_character_count() == len(metin)  # noqa: E731
        else:
            dolu = lambda: self.metin(nesne) == metin  # noqa: E731
        # xdotool tuş haritasında olmayan harfi (ü, ı, ş...) geçici bir tuşa bağlayıp basar; yüklü
        # makinede program tuşu haritanın eski haliyle okuyup harfi düşürebilir. Alan her seferinde
        # silinip yeniden yazılır; son denemede de tutmazsa hata.
        for deneme in range(3):
            tus("ctrl+a")
            tus("BackSpace")
            yaz(metin)
            try:
                bekle(dolu, f"'{nesne.get_name()}' = {metin!r}", 5)
                return
            except Zaman:
                if deneme == 2:
                    raise
                gizli = self.rol(nesne) == "password text"
                okunan = "gizli" if gizli else repr(self.metin(nesne))
                gunluk(f"yazılan tutmadı ({okunan}), yeniden yazılıyor")

    def dok(self, kok=None, derinlik=0, sinir=40):
        """Tanı için ağacın gösterilen kısmı."""
        kok = kok or self.uygulama()
        satirlar = []

        def gez(n, d):
            if n is None or d > sinir:
                return
            try:
                if d and not self.gorunur(n):
                    return
                satirlar.append("  " * d + f"{self.rol(n)} {n.get_name()!r} {self.metin(n)[:60]!r}")
                for i in range(n.get_child_count()):
                    gez(n.get_child_at_index(i), d + 1)
            except Exception as e:
                satirlar.append("  " * d + f"! {e}")

        gez(kok, derinlik)
        return "\n".join(satirlar)


def xdotool(*arg):
    subprocess.run(["xdotool", *arg], check=True)


def tus(*tuslar):
    xdotool("key", "--clearmodifiers", *tuslar)


def yaz(metin):
    xdotool("type", "--delay", "20", "--", metin)


def pencereler(pid):
    return subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "lorbek"],
        capture_output=True,
        text=True,
    ).stdout.split()


def pencereler_hepsi():
    """Ekrandaki görünür, adlı bütün pencereler."""
    return subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "."],
        capture_output=True,
        text=True,
    ).stdout.split()


def pencereyi_odakla(pid):
    """Pencere yöneticisi yok: yeni açılan pencereye klavye odağını onun yerine verir. Pencerenin
    kimliğini döner."""
    w = bekle(lambda: pencereler(pid), "programın penceresi görünsün", 30)
    xdotool("windowfocus", "--sync", w[0])
    return w[0]


def odakli_pencere():
    """Klavye odağındaki X penceresi."""
    return subprocess.run(["xdotool", "getwindowfocus"], capture_output=True,
                          text=True).stdout.strip()


def pencereyi_kapat(pid):
    """Sürecin üst düzey penceresine WM_DELETE_WINDOW gönderir (pencere yöneticisinin kapat
    düğmesi gibi): program olağan yoldan kapanır."""
    import ctypes

    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p
    ]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class Ileti(ctypes.Structure):  # XClientMessageEvent
        _fields_ = [
            ("type", ctypes.c_int),
            ("serial", ctypes.c_ulong),
            ("send_event", ctypes.c_int),
            ("display", ctypes.c_void_p),
            ("window", ctypes.c_ulong),
            ("message_type", ctypes.c_ulong),
            ("format", ctypes.c_int),
            ("l", ctypes.c_long * 5),
            ("pad", ctypes.c_long * 24),  # XEvent birliğinin boyu
        ]

    cikti = pencereler(pid)
    if not cikti:
        raise RuntimeError("programın penceresi bulunamadı")
    d = x.XOpenDisplay(None)
    try:
        protokol = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
        sil = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
        for w in cikti:
            ileti = Ileti()
            ileti.type = 33  # ClientMessage
            ileti.window = int(w)
            ileti.message_type = protokol
            ileti.format = 32
            ileti.l[0] = sil
            ileti.l[1] = 0  # CurrentTime
            x.XSendEvent(d, int(w), 0, 0, ctypes.byref(ileti))
        x.XFlush(d)
    finally:
        x.XCloseDisplay(d)
