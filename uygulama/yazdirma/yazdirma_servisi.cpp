/*
 * Prints the receipt of a stored event or a test receipt and reports failures as a result with a
 * message for the user. Both entry points pass a document builder to bas, which reads the printer
 * setting, builds the document, has the factory create the printer and waits for the print to
 * finish. Exceptions from these steps are caught there and translated by ileti.
 */
#include "yazdirma/yazdirma_servisi.h"

#include <exception>

#include "altyapi/koruma.h"
#include "altyapi/sinirla.h"
#include "veri/veritabani.h"
#include "yazdirma/ag_yazici.h"
#include "yazdirma/devir_belgesi.h"
#include "yazdirma/makbuz_belgesi.h"
#include "yazdirma/sistem_yazici.h"

namespace lorbek {

namespace {

QString baglanamadi(const QString& adres) {
    return QStringLiteral("Yazıcıya bağlanılamadı (") + adres + QStringLiteral(").");
}

// Hatanın kullanıcıya gidecek iletisi; ilk uyan kural kazanır.
QString ileti(std::exception_ptr hata, const YaziciAyari& ayar) {
    // Rethrowing lets the catch clauses sort the stored error by type. Socket errors and timeouts
    // share one message with the printer's address; only errors of an unexpected type are reported
    // through korumaRaporu.
    try {
        std::rethrow_exception(hata);
    } catch (const YazdirmaHatasi& h) {
        return h.mesaj();
    } catch (const SoketHatasi&) {
        return baglanamadi(ayar.adres());
    } catch (const ZamanAsimiHatasi&) {
        return baglanamadi(ayar.adres());
    } catch (const DurumHatasi& h) {
        return h.mesaj();
    } catch (...) {
        korumaRaporu("yazdırma", std::current_exception());
        return QStringLiteral("Fiş yazdırılamadı.");
    }
}

FisBelgesi olayFisi(Veritabani& vt, const QString& clientUuid,
                    const std::optional<QString>& devreden) {
    const auto satir = vt.okuyucu().ilkSatir(
        QStringLiteral("SELECT tur FROM giden WHERE client_uuid = ?"), {clientUuid});
    // Without a row the type is empty, so an unknown event takes the same path as a sale and
    // satistan decides what happens.
    const QString tur = satir ? (*satir)[0].metin().value_or(QString()) : QString();
    if (tur == u"aidat.collect") return MakbuzBelgesi::tahsilattan(vt, clientUuid).belge();
    if (tur == u"shift.handover") return DevirBelgesi::devirden(vt, clientUuid, devreden).belge();
    return FisBelgesi::satistan(vt, clientUuid);
}

}  // namespace

std::unique_ptr<Yazici> gercekYaziciKur(const YaziciAyari& ayar,
                                        std::shared_ptr<BluetoothKanal> kanal) {
    // The channel is used for Bluetooth only. The case without a printer leaves the switch and
    // ends in the error below it.
    switch (ayar.tur()) {
        case YaziciTuru::bluetooth:
            return std::make_unique<BluetoothYazici>(ayar.adres(), ayar.kodSayfasi(),
                                                     std::move(kanal));
        case YaziciTuru::ag:
            return std::make_unique<AgYazici>(AgYazici::adresten(ayar.adres(), ayar.kodSayfasi()));
        case YaziciTuru::sistem:
            return std::make_unique<SistemYazici>(ayar.boyut());
        case YaziciTuru::yok:
            break;
    }
    throw YazdirmaHatasi(QStringLiteral("Yazıcı seçilmedi."));
}

YazdirmaServisi::YazdirmaServisi(std::shared_ptr<Veritabani> vt, YaziciFabrikasi fabrika, Saat saat)
    : vt_(std::move(vt)), fabrika_(std::move(fabrika)), saat_(std::move(saat)) {}

QCoro::Task<YazdirmaSonucu> YazdirmaServisi::yazdir(QString clientUuid,
                                                    std::optional<QString> devreden) {
    // The builder owns the id and the optional name, because the caller's arguments may be gone
    // while the print is still waiting.
    return bas(vt_, fabrika_,
               [clientUuid = std::move(clientUuid), devreden = std::move(devreden)](
                   Veritabani& vt) { return olayFisi(vt, clientUuid, devreden); });
}

QCoro::Task<YazdirmaSonucu> YazdirmaServisi::deneme() {
    // Copied so that the builder holds the clock itself and not a pointer to the service.
    const Saat saat = saat_;
    return bas(vt_, fabrika_, [saat](Veritabani& vt) {
        return FisBelgesi::deneme(vt, anDateTime(saat()).toLocalTime());
    });
}

bool YazdirmaServisi::yaziciVar() {
    return ayar().tur() != YaziciTuru::yok;
}

// A setting that can't be read falls back to a default one here, while bas reports the same
// failure to the user.
YaziciAyari YazdirmaServisi::ayar() {
    try {
        return YaziciAyari::oku(*vt_);
    } catch (const std::exception&) {
        return YaziciAyari();
    }
}

QCoro::Task<YazdirmaSonucu> YazdirmaServisi::bas(std::shared_ptr<Veritabani> vt,
                                                 YaziciFabrikasi fabrika, BelgeKurucu kurucu) {
    // Ayar bir kez okunur; bu yazdırmanın bütün adımları aynı değeri kullanır.
    YaziciAyari ayar;
    std::exception_ptr hata;
    try {
        ayar = YaziciAyari::oku(*vt);
    } catch (...) {
        hata = std::current_exception();
    }
    // If reading failed, ayar still has its default value, and the message is made from that.
    if (hata) co_return YazdirmaSonucu::hata(ileti(hata, ayar));
    if (ayar.tur() == YaziciTuru::yok)
        co_return YazdirmaSonucu::hata(QStringLiteral("Yazıcı seçilmedi."));

    try {
        // The document comes first, so an event that can't be turned into a receipt fails before
        // the factory is called.
        FisBelgesi belge = kurucu(*vt);
        std::unique_ptr<Yazici> yazici = fabrika(ayar);
        if (!yazici) throw YazdirmaHatasi(QStringLiteral("Yazıcı seçilmedi."));
        // The printer is a local of this block and so outlives the task awaited on the next line;
        // an error inside the task is thrown again at that co_await and lands in the catch.
        auto is = yazici->yazdir(std::move(belge));
        co_await is;
    } catch (...) {
        hata = std::current_exception();
    }
    if (hata) co_return YazdirmaSonucu::hata(ileti(hata, ayar));
    co_return YazdirmaSonucu::tamam();
}

}  // namespace lorbek
