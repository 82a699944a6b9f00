/*
 * Decides whether a caught exception's own message may be shown, by rethrowing it and matching its
 * type. Technical errors are reported to the log and replaced by the caller's general sentence;
 * other Hata messages pass through unchanged.
 */
#include "ekranlar/ortak/hata_metni.h"

#include "altyapi/koruma.h"
#include "atomik_dosya.h"
#include "hatalar.h"
#include "kanallar/kanal_hatalari.h"
#include "veri/baglanti.h"

namespace lorbek {

bool teknikHata(const std::exception_ptr& hata) {
    if (!hata) return false;
    try {
        std::rethrow_exception(hata);
    } catch (const SqliteHatasi&) {
        return true;
    } catch (const PlatformHatasi&) {
        return true;
    } catch (const EklentiYokHatasi&) {
        return true;
    } catch (const DosyaHatasi&) {
        return true;
    } catch (const BicimHatasi&) {
        // Yerel verinin okunamayan değeri (sütun adı, ham metin): kullanıcının yazdığı tutar
        // değil, ekranlar onu kendi iletileriyle denetler.
        return true;
    } catch (const Hata& h) {
        // A blank message would leave an empty error line, so it counts as technical.
        return h.mesaj().trimmed().isEmpty();
    } catch (...) {
        return true;
    }
}

QString ekranHatasi(const char* yer, const std::exception_ptr& hata, const QString& genel) {
    if (teknikHata(hata)) {
        korumaRaporu(yer, hata);
        return genel;
    }
    try {
        std::rethrow_exception(hata);
    } catch (const Hata& h) {
        return h.mesaj();
    } catch (...) {
    }
    return genel;
}

}  // namespace lorbek
