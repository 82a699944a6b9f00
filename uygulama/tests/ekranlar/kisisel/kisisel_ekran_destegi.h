/*
 * Puts the income and expense form in a window over a test company and drives it the way a user
 * would: fill in, save, read the resulting line. The tests reach the form through its state object
 * for choices and through named widgets for text. Helpers that change the amount or save also run
 * olaylar(), so the texts can be read right after them.
 */
#pragma once
// Hane testlerinin ortamı: hane görüntüsüyle inmiş şirket, duyuru kaydı, sahte fiş seçicisi ve
// kurulum kapsamlı pencerede bir gelir ve gider ekranı.

#include <QLineEdit>

#include "../../arayuz/girdi.h"
#include "../../ses/duyuru_kaydi.h"
#include "../alan_iletisi_destegi.h"
#include "../sirket_ortami_destegi.h"
#include "ekranlar/kisisel/gelir_gider_ekrani.h"
#include "gorev_bekle.h"
#include "ornek_goruntuler.h"
#include "utf8_metin.h"

namespace lorbek::test {

class SahteEkSecici : public EkSecici {
  public:
    // Empty stands for a user who chose nothing. The value is copied out on each call, so it stays
    // set until a test changes it.
    std::optional<EkDosyasi> dosya;
    QCoro::Task<std::optional<EkDosyasi>> dosyaSec() override { co_return dosya; }
};

struct HaneOrtami {
    SirketOrtami sirket{8, QStringLiteral("kisisel"), {kisiselGoruntusu()}};
    DuyuruKaydi duyurular;
    // Takes the company by reference, so it must be declared after it: members are built in this
    // order and destroyed in reverse.
    SirketPenceresi pencere{sirket};
    std::shared_ptr<SahteEkSecici> secici = std::make_shared<SahteEkSecici>();
    GelirGiderEkrani* ekran = nullptr;

    explicit HaneOrtami(std::optional<Saat> saat = std::nullopt) {
        // A given clock reaches only the screen; the company keeps its own.
        ekran = new GelirGiderEkrani(nullptr, saat.value_or(sirket.saat()));
        ekran->setSecici(secici);
        pencere.ekle(ekran);
        pencere.goster();
    }
    QWidget* kok() const { return pencere.pencere(); }
    GelirGiderEkraniDurumu& durum() const { return *ekran->durum(); }
    void tutar(const QString& m) {
        bul<QLineEdit>(kok(), QStringLiteral("gg-tutar"))->setText(m);
        olaylar();
    }
    void kaydet() {
        gorevBekle(ekran->kaydet());
        olaylar();
    }
    // Gideri yazar, başarı satırını döner (ret ya da hata olursa hata satırını).
    QString gider(std::int64_t kategori, const QString& miktar) {
        // Switching the type drops category and receipt, so it happens only when needed and before
        // the category is chosen.
        if (durum().gelirMi()) durum().turSec(false);
        durum().kategoriSec(kategori);
        tutar(miktar);
        kaydet();
        const QString basari = metni(kok(), QStringLiteral("gg-basari"));
        // A refusal shown beside a field leaves gg-red empty too; the result is then an empty
        // string.
        return basari.isEmpty() ? metni(kok(), QStringLiteral("gg-red")) : basari;
    }
};

}  // namespace lorbek::test
