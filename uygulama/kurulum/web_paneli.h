#pragma once
// İşletme hesabının web paneline gidiş: panel adresi, etkin firmanın kısa adı ve sayfayı
// olabiliyorsa tek kullanımlık girişle açmak.

#include <qcoro/qcorotask.h>
#include <QString>
#include <QUrl>
#include <optional>

#include "ag/api_istemcisi.h"
#include "kurulum/web_acma_sonucu.h"
#include "saat.h"

namespace lorbek {

class KesintiKurulumu;

// Abone adresi (boşluksuz, sondaki "/" atılmış; makinesi olmalı) üzerinde "/app/" + kısa ad, yol
// boş değilse ardından "/" + yol; kısa ad yoksa "/app". Makinesiz adres boş verir.
std::optional<QUrl> panelAdresi(const QString& aboneAdresi, const std::optional<QString>& slug,
                                const QString& yol);

// Hesabın etkin firmasının şirket listesindeki kısa adı; bilinmiyorsa boş.
std::optional<QString> etkinFirmaSlug(const KesintiKurulumu& kurulum);

// Paneli açar. İstemci varken, çevrimiçiyken, firma kimliği ve boş olmayan kısa ad varsa önce
// tek kullanımlık giriş adresi istenir: geldiyse o açılır (açıldı: girisli, açılmadı:
// acilamadi). Yoksa düz panel adresi açılır (açıldı: girisGerekebilir). Hata veren açıcı açmamış
// sayılır; hiç hata vermez.
QCoro::Task<WebAcmaSonucu> webPaneliniAc(std::optional<QString> aboneAdresi,
                                         std::optional<ApiIstemcisi> api, bool cevrimici,
                                         std::optional<qint64> firmaId, std::optional<QString> slug,
                                         UrlAcici acici, QString yol, Bekle bekle = gercekBekle);

}  // namespace lorbek
