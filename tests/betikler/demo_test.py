#!/usr/bin/env python3
"""scripts/build.sh demo'nun k ve a tuşları: sinyal yalnız hâlâ gösterimin olan sahte hizmete
gider (temizlikteki sahiplik denetimi). Derlenmiş yapı yerine iki küçük betik: sahte hizmet
adresini yazıp sinyal bekleyen bir süreç olur; program bir süre uyur.

Hizmet numarasını tutan süreç gösterimin işaretini (LORBEK_GOSTERIM) taşımıyorsa (biten hizmetin
numarası başka bir sürece verilmiş gibi) ona sinyal gitmez.
"""
import os
import pathlib
import re
import signal
import subprocess
import tempfile
import threading
import time
import unittest

KOK = pathlib.Path(__file__).resolve().parents[2]

# Sinyalleri dosyaya yazan bekleyen süreç; işaretsizse ortamından LORBEK_GOSTERIM'i atıp kendini
# yeniden başlatır (aynı süreç numarası, başka bir ortam).
HIZMET = r"""#!/usr/bin/env bash
echo "Adres: http://127.0.0.1:9/ (sınama)"
echo "Sakin girişi: yok"
if [ "$DEMO_ISARETSIZ" = 1 ]; then
  exec env -u LORBEK_GOSTERIM DEMO_ISARETSIZ=0 DEMO_YENIDEN=1 "$0"
fi
trap 'echo USR1 >>"$DEMO_SINYALLER"' USR1
trap 'echo USR2 >>"$DEMO_SINYALLER"' USR2
while :; do sleep 0.05; done
"""
PROGRAM = "#!/usr/bin/env bash\nsleep 60\n"


class DemoSinyali(unittest.TestCase):
    def calistir(self, isaretsiz):
        gecici = pathlib.Path(self._gecici.name)
        yapi = gecici / ("isaretsiz" if isaretsiz else "isaretli")
        for yol, metin in (("tests/sahte_servis/sahte_servis_calistir", HIZMET),
                           ("runner/lorbek", PROGRAM)):
            dosya = yapi / yol
            dosya.parent.mkdir(parents=True, exist_ok=True)
            dosya.write_text(metin)
            dosya.chmod(0o755)
        sinyaller = yapi / "sinyaller.txt"
        sinyaller.touch()
        ortam = {k: v for k, v in os.environ.items() if k != "DBUS_SESSION_BUS_ADDRESS"}
        ortam.update(LORBEK_DERLENMIS_YAPI=str(yapi), DEMO_SINYALLER=str(sinyaller),
                     DEMO_ISARETSIZ="1" if isaretsiz else "0", TMPDIR=str(gecici))
        demo = subprocess.Popen(["bash", str(KOK / "scripts" / "build.sh"), "demo"], cwd=KOK,
                                env=ortam, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        cikti = []
        okuyucu = threading.Thread(target=lambda: cikti.extend(demo.stdout), daemon=True)
        okuyucu.start()

        def bekle(kosul, sure=30):
            son = time.monotonic() + sure
            while time.monotonic() < son:
                if kosul("".join(cikti)):
                    return True
                time.sleep(0.05)
            return False

        hizmet = None
        try:
            self.assertTrue(bekle(lambda m: re.search(r"kill -USR1/-USR2 (\d+)", m)),
                            "".join(cikti))
            hizmet = int(re.search(r"kill -USR1/-USR2 (\d+)", "".join(cikti)).group(1))
            time.sleep(0.5)  # işaretsiz hizmet kendini yeniden başlatsın
            demo.stdin.write("k\n")
            demo.stdin.flush()
            self.assertTrue(bekle(lambda m: "Hizmet kesildi." in m or "çalışmıyor" in m))
            demo.stdin.write("a\n")
            demo.stdin.flush()
            self.assertTrue(bekle(lambda m: "yeniden açık" in m or m.count("çalışmıyor") == 2))
            time.sleep(0.3)  # işaretli hizmetin tuzakları yazsın
            # İşaretsiz süreç gösterimin değildir: temizlik ona dokunmaz, sınama bitirir.
            if isaretsiz:
                os.kill(hizmet, signal.SIGKILL)
            demo.stdin.write("q\n")
            demo.stdin.close()
            demo.wait(timeout=60)
        finally:
            if demo.poll() is None:
                demo.kill()
                demo.wait()
            okuyucu.join(timeout=10)
            demo.stdout.close()
            if hizmet and isaretsiz:
                try:
                    os.kill(hizmet, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        return "".join(cikti), sinyaller.read_text()

    def setUp(self):
        # build.sh npm bağımlılıklarını eksik ya da eski bulursa kurar: sınama kurulum yapmaz
        # (paylaşılan bir node_modules'u silebilirdi).
        kilit = KOK / "node_modules" / ".package-lock.json"
        if not kilit.is_file() or (KOK / "package-lock.json").stat().st_mtime > kilit.stat().st_mtime:
            self.skipTest("npm bağımlılıkları kurulu değil ya da eski (scripts/build.sh build)")
        self._gecici = tempfile.TemporaryDirectory()

    def tearDown(self):
        if hasattr(self, "_gecici"):
            self._gecici.cleanup()

    def test_sinyal_yalniz_gosterimin_hizmetine(self):
        for isaretsiz, beklenen, ileti in (
            (False, "USR1\nUSR2\n", "Hizmet kesildi."),
            (True, "", "Sahte hizmet çalışmıyor."),
        ):
            with self.subTest(isaretsiz=isaretsiz):
                cikti, sinyaller = self.calistir(isaretsiz)
                self.assertEqual(sinyaller, beklenen, cikti)
                self.assertIn(ileti, cikti)


if __name__ == "__main__":
    unittest.main()
