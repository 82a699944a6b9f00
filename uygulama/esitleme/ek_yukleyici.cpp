/*
 * Pending attachment rows are posted to the service one at a time, and the outcome is stored
 * before the next one starts. The ids are read once; for each, the path and content are fetched,
 * sent as a multipart request, and the answer decides whether the row is marked uploaded, refused,
 * or left pending with the round stopped. The public method passes copies of its members to a free
 * coroutine, so a running upload does not depend on the uploader object staying alive. Cleanup of
 * old files runs after the loop, also when the loop stopped early.
 */
#include "esitleme/ek_yukleyici.h"

#include <QFileInfo>

#include "ag/ag_hatasi.h"
#include "kripto.h"
#include "veri/dosya.h"
#include "veri/ek_deposu.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

QCoro::Task<int> yukleIc(ApiIstemcisi api, std::shared_ptr<Veritabani> vt,
                         std::shared_ptr<EkDeposu> depo, EkYukleyici::KimlikHatasi kimlikHatasi,
                         Saat saat) {
    const auto sirket = vt->meta(QStringLiteral("company_id"));
    // The ids are fixed before the first suspension, so rows added while the round runs wait for
    // the next call.
    QStringList kimlikler;
    for (const Satir& s : vt->okuyucu().sorgu(QStringLiteral(
             "SELECT client_uuid FROM ek WHERE yuklendi IS NULL AND ret IS NULL ORDER BY rowid"))) {
        kimlikler << s.metin(u"client_uuid").value_or(QString());
    }

    int yuklenen = 0;
    for (const QString& id : kimlikler) {
        QByteArray icerik;
        QString yol;
        bool okunamadi = false;
        // Yolu olmayan satır, okunamayan ya da çözülemeyen dosya reddedilir; başka bir hata
        // (anahtar deposu, kapalı veritabanı) yüklemeyi bitirir ve çağırana gider.
        const auto satir = vt->okuyucu().ilkSatir(
            QStringLiteral("SELECT yol FROM ek WHERE client_uuid = ?"), {id});
        if (const auto y = satir ? satir->metin(u"yol") : std::nullopt) {
            yol = *y;
            try {
                auto oku = depo->oku(id);
                icerik = co_await oku;
            } catch (const DosyaHatasi&) {
                okunamadi = true;
            } catch (const SifreCozmeHatasi&) {
                okunamadi = true;
            }
        } else {
            okunamadi = true;
        }
        if (okunamadi) {
            auto red = depo->reddet(id, QStringLiteral("Dosya okunamadı."));
            co_await red;
            continue;
        }

        QList<ApiIstemcisi::Alan> alanlar{{QStringLiteral("client_uuid"), id}};
        if (sirket) alanlar.append({QStringLiteral("company_id"), *sirket});
        std::optional<ApiHatasi> hata;
        try {
            auto istek = api.postCoklu(QStringLiteral("/attachments"), alanlar, icerik,
                                       id + u'.' + EkYukleyici::uzanti(yol));
            co_await istek;
        } catch (const AgHatasi&) {
            // A network failure says nothing about the attachment: the row is left as it is and a
            // later round picks it up again.
            break;
        } catch (const ApiHatasi& h) {
            hata = h;
        }
        if (!hata) {
            // Sonuç yazma kuyruğunda; sunucu saati yoksa cihazın saati (saat GUI'de okunur).
            const QString simdi = isoMetni(saat());
            auto yazim = vt->yaz([id, simdi](Veritabani& v) {
                const QString zaman = v.meta(QStringLiteral("sunucu_saati")).value_or(simdi);
                v.db().calistir(QStringLiteral("UPDATE ek SET yuklendi = ? WHERE client_uuid = ?"),
                                {zaman, id});
            });
            co_await yazim;
            ++yuklenen;
            continue;
        }
        const int durum = hata->durum();
        // The 401 belongs to the device's identity, not to this file, so the row is not refused.
        // The handler is awaited before the round ends.
        if (durum == 401) {
            if (kimlikHatasi) {
                auto isle = kimlikHatasi(*hata);
                co_await isle;
            }
            break;
        }
        // Status 0, 408, 429 and 5xx are treated as temporary and leave the row pending. Anything
        // else, for example 413 or 422, is final for this file and goes to reddet with the
        // service's message.
        if (durum == 0 || durum == 408 || durum == 429 || durum >= 500) break;
        auto red = depo->reddet(id, hata->mesaj());
        co_await red;
    }
    auto temizlik = depo->eskileriSil();
    co_await temizlik;
    co_return yuklenen;
}

}  // namespace

EkYukleyici::EkYukleyici(ApiIstemcisi api, std::shared_ptr<Veritabani> vt,
                         std::shared_ptr<EkDeposu> depo, KimlikHatasi kimlikHatasi, Saat saat)
    : api_(std::move(api)),
      vt_(std::move(vt)),
      depo_(std::move(depo)),
      kimlikHatasi_(std::move(kimlikHatasi)),
      saat_(std::move(saat)) {}

QCoro::Task<int> EkYukleyici::yukle() const {
    return yukleIc(api_, vt_, depo_, kimlikHatasi_, saat_);
}

bool EkYukleyici::isVar() const {
    return vt_->okuyucu().ilkSatir(QStringLiteral("SELECT 1 FROM ek LIMIT 1")).has_value();
}

QString EkYukleyici::uzanti(const QString& yol) {
    // For example, a/b.png.enc splits into three parts and gives png, while b.enc has only two and
    // gives jpg.
    const QStringList parcalar = QFileInfo(yol).fileName().split(u'.');
    return parcalar.size() >= 3 ? parcalar.at(parcalar.size() - 2) : QStringLiteral("jpg");
}

}  // namespace lorbek
