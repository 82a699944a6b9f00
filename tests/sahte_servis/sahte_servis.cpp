/*
 * Runs a real HTTP server on the local machine for tests, records what arrives and answers with
 * scripted or registered replies. A request goes through isle: it is converted to Istek, its
 * headers are checked, it is logged, and yanitBul picks a temporary rule, the header error, a
 * route or 404, in that order. The chosen Yanit may then be held, cut, dripped or generated.
 * Server threads and the test share the state in Ic under one mutex, which is released while rules
 * and handlers run, so these may call the service back.
 */
#include "sahte_servis.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace lorbek::test {

// --- Istek ve Yanit -----------------------------------------------------------

std::optional<QByteArray> Istek::baslik(const QByteArray& ad) const {
    // istekYap stores the names in lower case, so lowering the asked name makes the search
    // independent of case.
    const auto it = basliklar.find(ad.toLower());
    if (it == basliklar.end()) return std::nullopt;
    return *it;
}

std::optional<QString> Istek::belirtec() const {
    const auto b = baslik("authorization");
    // "Bearer " is seven bytes long, so mid(7) leaves the token itself: "Bearer abc" gives "abc".
    // Another scheme counts as no token.
    if (!b || !b->startsWith("Bearer ")) return std::nullopt;
    return QString::fromUtf8(b->mid(7));
}

std::optional<QString> Istek::sorguDegeri(const QString& ad) const {
    // When a name is repeated in the query, the first value wins.
    for (const auto& [a, d] : sorgu)
        if (a == ad) return d;
    return std::nullopt;
}

Yanit Yanit::json(const SiraliJson& govde, int durum) {
    Yanit y;
    y.durum = durum;
    // dump throws on text that is not valid UTF-8, so the strings inside must be proper UTF-8.
    y.govde = QByteArray::fromStdString(govde.dump());
    return y;
}

Yanit Yanit::hata(int durum, const QString& kod, const QString& mesaj) {
    SiraliJson g = SiraliJson::object();
    g["code"] = utf8(kod);
    g["message"] = utf8(mesaj);
    return json(g, durum);
}

Yanit Yanit::ham(int durum, QByteArray govde, QByteArray tur) {
    Yanit y;
    y.durum = durum;
    y.govde = std::move(govde);
    y.tur = std::move(tur);
    return y;
}

Yanit Yanit::baglantiKapat() {
    Yanit y;
    // isle cuts the connection when it sees this, so the other fields are not sent.
    y.kapat = true;
    return y;
}

Yanit Yanit::buyukGovde(qint64 bayt, bool parcali) {
    Yanit y;
    y.uretilen = bayt;
    y.parcali = parcali;
    // The counter is shared among copies of the answer, so a test that keeps one copy can follow
    // how much the server has sent from another.
    y.gonderilen = std::make_shared<std::atomic<qint64>>(0);
    return y;
}

Yanit& Yanit::baslik(QByteArray ad, QByteArray deger) {
    basliklar.append({std::move(ad), std::move(deger)});
    return *this;
}

Yanit& Yanit::bekletilsin() {
    tut = true;
    return *this;
}

Yanit& Yanit::kesilsin(qsizetype bayt) {
    // The client is still told the full length; see the kesik branch in isle.
    kesik = bayt;
    return *this;
}

Yanit& Yanit::damlatilsin(std::chrono::milliseconds aralik) {
    damla = aralik;
    return *this;
}

// --- Hizmet -------------------------------------------------------------------

namespace {

QString cozum(const std::string& s) {
    QByteArray b = QByteArray::fromStdString(s);
    // Plus signs are turned into blanks before percent decoding, so an encoded plus survives:
    // "a%2Bb+c" becomes "a+b c".
    b.replace('+', ' ');
    return QUrl::fromPercentEncoding(b);
}

QList<QPair<QString, QString>> sorguOku(const std::string& hedef) {
    QList<QPair<QString, QString>> sonuc;
    const auto soru = hedef.find('?');
    if (soru == std::string::npos) return sonuc;
    // The split is done on the raw text and decoding comes after it, so an encoded "&" or "="
    // stays inside its value.
    const QByteArray sorgu = QByteArray::fromStdString(hedef.substr(soru + 1));
    for (const QByteArray& parca : sorgu.split('&')) {
        if (parca.isEmpty()) continue;
        const auto esit = parca.indexOf('=');
        // Only the first "=" separates. "a=1&b&&c=x=y" gives a with "1", b with an empty value and
        // c with "x=y"; the empty piece is dropped.
        const QByteArray ad = esit < 0 ? parca : parca.left(esit);
        const QByteArray deger = esit < 0 ? QByteArray() : parca.mid(esit + 1);
        sonuc.append({cozum(ad.toStdString()), cozum(deger.toStdString())});
    }
    return sonuc;
}

std::pair<std::string, int> adresKapi(const sockaddr_storage& a) {
    char metin[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
        inet_ntop(AF_INET, &v4->sin_addr, metin, sizeof metin);
        return {metin, ntohs(v4->sin_port)};
    }
    if (a.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
        inet_ntop(AF_INET6, &v6->sin6_addr, metin, sizeof metin);
        return {metin, ntohs(v6->sin6_port)};
    }
    // Port -1 belongs to no connection, so sockets of other families match nothing in
    // baglantiyiKes.
    return {{}, -1};
}

// İsteğin sunucu tarafındaki soketini bulup yanıt yazılmadan kapatır. cpp-httplib soketi
// işleyiciye vermez; bağlantı, iki ucunun adresiyle süreç dosya tanıtıcıları arasında bulunur.
void baglantiyiKes(const httplib::Request& r) {
    DIR* klasor = opendir("/proc/self/fd");
    if (!klasor) return;
    while (dirent* g = readdir(klasor)) {
        char* son = nullptr;
        const long fd = std::strtol(g->d_name, &son, 10);
        // Skips "." and "..", which are not numbers.
        if (son == g->d_name || *son != '\0') continue;
        sockaddr_storage es{}, yerel{};
        socklen_t u1 = sizeof es, u2 = sizeof yerel;
        // Files and listening sockets have no peer, so the call fails for them and they are passed
        // over.
        if (getpeername(int(fd), reinterpret_cast<sockaddr*>(&es), &u1) != 0) continue;
        if (getsockname(int(fd), reinterpret_cast<sockaddr*>(&yerel), &u2) != 0) continue;
        // The direction matters because test client and server may share a process. The client's
        // own socket has the same two addresses the other way round, so only the server's end
        // matches.
        if (adresKapi(es) == std::pair(r.remote_addr, r.remote_port) &&
            adresKapi(yerel) == std::pair(r.local_addr, r.local_port)) {
            // Shut down and not closed: httplib still owns the descriptor and closes it later.
            // Closing it here would free the number for another file in the meantime.
            shutdown(int(fd), SHUT_RDWR);
            break;
        }
    }
    closedir(klasor);
}

const QString kApiKoku = QStringLiteral("/api/v1");

// Belirteç taşımayan yollar: yoklama, eşleme ve merkezdeki girişler (kimlik henüz yok).
bool belirtecsizYol(const QString& yol) {
    static const QStringList yollar = {
        kApiKoku + QStringLiteral("/ping"),
        kApiKoku + QStringLiteral("/pairing"),
        kApiKoku + QStringLiteral("/giris"),
        kApiKoku + QStringLiteral("/sakin/giris"),
        kApiKoku + QStringLiteral("/sakin/giris/kod"),
    };
    return yollar.contains(yol);
}

// Hizmetin her API isteğinde aradığı: JSON kabulü, gövdenin türü ve biçimi, bekleyen sayısı,
// belirtecin biçimi; belirteçsiz yollarda belirteç olmaması. Sorun yoksa boş.
std::optional<QString> basliklariDenetle(const Istek& i) {
    // The slash in the second test keeps a path such as "/api/v10/x" out. Paths outside the API
    // root, like the panel's pages, are not checked.
    if (i.yol != kApiKoku && !i.yol.startsWith(kApiKoku + u'/')) return std::nullopt;
    const QString yer = i.yontem + u' ' + i.yol + QStringLiteral(": ");
    // A missing header fails too, since an empty optional is not equal to a value.
    if (i.baslik("accept") != QByteArray("application/json"))
        return yer + QStringLiteral("Accept application/json değil");
    // This header may be absent; only a present one must be digits.
    if (const auto b = i.baslik("x-lorbek-bekleyen")) {
        static const QRegularExpression rakam(QStringLiteral("^[0-9]+$"));
        if (!rakam.match(QString::fromLatin1(*b)).hasMatch())
            return yer + QStringLiteral("X-Lorbek-Bekleyen sayı değil");
    }
    if (const auto b = i.baslik("authorization")) {
        if (belirtecsizYol(i.yol)) return yer + QStringLiteral("bu yol belirteç taşımaz");
        // Seven bytes or fewer means the prefix came with nothing behind it.
        if (!b->startsWith("Bearer ") || b->size() <= 7)
            return yer + QStringLiteral("Authorization \"Bearer <belirteç>\" değil");
    }
    const QByteArray tur = i.baslik("content-type").value_or(QByteArray());
    // These two methods must come without a body, and their Content-Type is not looked at.
    if (i.yontem == u"GET" || i.yontem == u"DELETE") {
        if (!i.govde.isEmpty()) return yer + QStringLiteral("gövde olmamalı");
        return std::nullopt;
    }
    if (tur.startsWith("multipart/form-data;")) {
        if (i.yol != kApiKoku + QStringLiteral("/attachments"))
            return yer + QStringLiteral("çok parçalı gövde yalnız eklerde");
        return std::nullopt;
    }
    // An exact comparison: the type without the charset part, or with different spacing, is
    // refused.
    if (tur != "application/json; charset=utf-8")
        return yer + QStringLiteral("Content-Type \"application/json; charset=utf-8\" değil");
    // An empty body leaves json unset, so a POST without a body fails here; the least that passes
    // is "{}".
    if (!i.json || !i.json->is_object()) return yer + QStringLiteral("gövde JSON nesnesi değil");
    return std::nullopt;
}

}  // namespace

struct SahteServis::Ic {
    struct Yol {
        QString yontem;
        QString desen;
        QRegularExpression ifade;
        Isleyici isleyici;
    };
    // A temporary answer that goes before the routes. kez counts the uses left: positive is
    // counted down, 0 is used up and skipped, negative has no limit.
    struct Kural {
        quint64 no;
        QRegularExpression ifade;
        Davranis davranis;
        int kez;
    };

    // Guards the rules, routes, log, tokens and epochs. It is not recursive, so code holding it
    // must not call a public method that locks.
    mutable std::mutex kilit;
    std::condition_variable uyandir;
    // Atomic, because requests add to it from several threads without taking the lock.
    std::atomic<std::int64_t> islemeNs{0};
    bool duruyor = false;
    // Number of releases so far. A held request waits for this to change, so one release frees the
    // requests held at that moment without a flag to reset.
    quint64 serbestTuru = 0;

    QList<Yol> yollar;
    QList<Kural> kurallar;
    // Numbers are not reused, so a returned use cannot land on another rule after the list has
    // been cleared and refilled.
    quint64 sonrakiKural = 1;
    QList<Istek> kayit;
    QSet<QString> cihazBelirtecleri;
    QSet<QString> kullaniciBelirtecleri;
    QSet<QString> iptalEdilenler;
    bool kullaniciGerekli = false;
    QStringList ihlaller;
    std::optional<QString> sunucuDonemi;
    std::optional<QString> veriDonemi;
    std::function<An()> saat = simdikiAn;

    std::vector<std::unique_ptr<httplib::Server>> sunucular;
    std::vector<std::thread> dinleyiciler;
    // Written in baslat before the listening threads start and left alone afterwards, so the
    // getters read it and ipv6 without the lock.
    int kapi = 0;
    bool ipv6 = false;

    Istek istekYap(const httplib::Request& r) const {
        Istek i;
        i.yontem = QString::fromStdString(r.method);
        i.yol = QString::fromStdString(r.path);
        // Keeps the target as it was sent, with the query; yol above carries the path alone.
        i.hedef = QByteArray::fromStdString(r.target);
        i.sorgu = sorguOku(r.target);
        for (const auto& [ad, deger] : r.headers)
            i.basliklar.insert(QByteArray::fromStdString(ad).toLower(),
                               QByteArray::fromStdString(deger));
        i.govde = QByteArray::fromStdString(r.body);
        if (!r.body.empty()) {
            // With exceptions off, a broken body gives a discarded value and json stays unset. The
            // parsed body is shared and constant, so copying an Istek into the log does not copy
            // it.
            auto j = SiraliJson::parse(r.body, nullptr, false);
            if (!j.is_discarded()) i.json = std::make_shared<const SiraliJson>(std::move(j));
        }
        for (const auto& [ad, parca] : r.files) {
            i.parcalar.append({QString::fromStdString(parca.name),
                               QString::fromStdString(parca.filename),
                               QByteArray::fromStdString(parca.content_type),
                               QByteArray::fromStdString(parca.content)});
        }
        i.esAdresi = QString::fromStdString(r.remote_addr);
        i.yerelAdres = QString::fromStdString(r.local_addr);
        return i;
    }

    Yanit yanitBul(const Istek& istek, const std::optional<QString>& basSorunu) {
        // Davranışlar: sayılı olanın hakkı çağrıdan önce ayrılır, yanıt vermezse geri verilir.
        std::unique_lock k(kilit);
        // Rules already asked for this request. Without this list a rule that declines would be
        // found again in the next turn, without end.
        QList<quint64> denenen;
        while (true) {
            Kural* kural = nullptr;
            // Rules are tried in the order they were added and the first answer wins, so an
            // earlier herZaman hides a later birKez on the same path.
            for (auto& aday : kurallar) {
                if (aday.kez != 0 && !denenen.contains(aday.no) &&
                    aday.ifade.match(istek.yol).hasMatch()) {
                    kural = &aday;
                    break;
                }
            }
            if (!kural) break;
            const quint64 no = kural->no;
            const bool sayili = kural->kez > 0;
            // Example with kez 1: it drops to 0 here, so a parallel request passes over the rule
            // during the call. If the rule declines, the loop below brings it back to 1.
            if (sayili) --kural->kez;
            denenen.append(no);
            // Copied together with its number before unlocking, because another thread may change
            // the list during the call and leave the pointer dangling.
            const Davranis d = kural->davranis;
            k.unlock();
            auto y = d(istek);
            k.lock();
            if (y) return *y;
            // The rule is looked up again by number; if it was removed in the meantime, nothing is
            // given back.
            for (auto& geri : kurallar)
                if (geri.no == no && sayili) ++geri.kez;
        }
        // Davranışlar testin bilerek verdiği yanıtlardır; ortak denetim onlardan sonra, uçlardan
        // önce gelir.
        if (basSorunu) return Yanit::hata(400, QStringLiteral("bad_request"), *basSorunu);
        // The first registered route that fits answers, so narrow patterns must be registered
        // before wide ones.
        for (const auto& y : yollar) {
            if (y.yontem == istek.yontem && y.ifade.match(istek.yol).hasMatch()) {
                const Isleyici isleyici = y.isleyici;
                k.unlock();
                return isleyici(istek);
            }
        }
        return Yanit::hata(404, QStringLiteral("not_found"), QStringLiteral("Bulunamadı."));
    }

    void isle(const httplib::Request& r, httplib::Response& cevap) {
        const auto bas = std::chrono::steady_clock::now();
        struct Sayac {
            std::atomic<std::int64_t>& toplam;
            std::chrono::steady_clock::time_point bas;
            // A destructor does the adding so that both the early return for cut connections and
            // the normal end are counted. Time spent held is included; bodies written later by a
            // content provider are not.
            ~Sayac() {
                toplam += std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now() - bas)
                              .count();
            }
        } sayac{islemeNs, bas};
        const Istek istek = istekYap(r);
        // Yanıt sıkıştırılmaz: kesilen ve damlatılan gövdeler bayt bayt istenen gibi gitsin, büyük
        // yanıtların süresi sıkıştırmaya gitmesin. (İstek httplib'indir; burada değiştirilebilir.)
        const_cast<httplib::Request&>(r).headers.erase("Accept-Encoding");
        // Serbest bırakma turu istek kaydedilirken alınır: testler isteği görür görmez
        // serbestBirak() çağırabilir; tur sonradan okunsaydı o bırakış kaçardı.
        quint64 serbestTuruBasta = 0;
        const std::optional<QString> basSorunu = basliklariDenetle(istek);
        {
            std::lock_guard k(kilit);
            kayit.append(istek);
            serbestTuruBasta = serbestTuru;
            // Noted even if a rule goes on to answer the request, so a scripted reply does not
            // hide a malformed one.
            if (basSorunu) ihlaller << *basSorunu;
        }
        Yanit y = yanitBul(istek, basSorunu);
        if (y.tut) {
            std::unique_lock k(kilit);
            // If the round was 4 when the request was logged and a release has since made it 5,
            // the condition already holds and the wait ends at once. duruyor lets the request out
            // when the service stops.
            uyandir.wait(k, [&] { return duruyor || serbestTuru != serbestTuruBasta; });
        }
        // Checked after the hold, so a held answer can also end in a cut on release. The status
        // set here does not reach the client, whose connection is already shut down.
        if (y.kapat) {
            baglantiyiKes(r);
            cevap.status = 500;
            return;
        }
        {
            std::lock_guard k(kilit);
            // Read after the hold, so an epoch changed while the request was waiting appears in
            // its answer. Rule answers and errors get these headers as well.
            if (sunucuDonemi)
                y.basliklar.append({"x-lorbek-sunucu-donemi", sunucuDonemi->toUtf8()});
            if (veriDonemi) y.basliklar.append({"x-lorbek-veri-donemi", veriDonemi->toUtf8()});
        }
        cevap.status = y.durum;
        for (const auto& [ad, deger] : y.basliklar)
            cevap.set_header(ad.toStdString(), deger.toStdString());
        const std::string tur = y.tur.toStdString();
        // The body forms exclude each other in this order: dripping, cutting, generating, plain. A
        // reply with both a drip and a cut is only dripped.
        if (y.damla.count() > 0) {
            auto govde = std::make_shared<std::string>(y.govde.toStdString());
            const auto aralik = y.damla;
            cevap.set_content_provider(
                govde->size(), tur,
                [this, govde, aralik](size_t konum, size_t, httplib::DataSink& sink) {
                    {
                        std::unique_lock k(kilit);
                        // Waits out the interval before a byte and returns true only when the
                        // service is stopping. A release wakes it too, but the condition stays
                        // false and it goes on waiting. Ten bytes at 50 ms take about half a
                        // second.
                        if (uyandir.wait_for(k, aralik, [&] { return duruyor; })) return false;
                    }
                    return sink.write(govde->data() + konum, 1);
                });
        } else if (y.kesik) {
            auto govde = std::make_shared<std::string>(y.govde.toStdString());
            // Negative lengths become 0, which sends the headers and no body.
            const auto n = size_t(std::max<qsizetype>(0, *y.kesik));
            cevap.set_content_provider(
                govde->size(), tur,
                [govde, n](size_t konum, size_t uzunluk, httplib::DataSink& sink) {
                    // The declared length is that of the whole body. With 100 bytes cut at 40, the
                    // client is promised 100, receives 40, and then false makes httplib drop the
                    // connection.
                    if (konum >= n) return false;
                    return sink.write(govde->data() + konum, std::min(uzunluk, n - konum));
                });
        } else if (y.uretilen) {
            buyukGovdeGonder(cevap, *y.uretilen, y.parcali, y.gonderilen, tur);
        } else {
            cevap.set_content(y.govde.constData(), size_t(y.govde.size()), tur);
        }
    }

    // {"dolgu":"xxx...x"}: istenen boyda, 64 KB'lık parçalarla üretilir.
    static void buyukGovdeGonder(httplib::Response& cevap, qint64 bayt, bool parcali,
                                 std::shared_ptr<std::atomic<qint64>> gonderilen,
                                 const std::string& tur) {
        static const std::string bas = R"({"dolgu":")", son = R"("})";
        // The frame alone takes 10 + 2 bytes, so smaller requests are raised to 12. For 20 the
        // body is the 10 byte head, 8 times "x" and the 2 byte tail.
        const auto toplam = size_t(std::max<qint64>(bayt, qint64(bas.size() + son.size())));
        auto yaz = [toplam, gonderilen](size_t konum, httplib::DataSink& sink) {
            std::string parca;
            // The last piece is what remains: 100000 bytes go out as 65536 and 34464.
            const size_t n = std::min<size_t>(toplam - konum, 64 * 1024);
            parca.reserve(n);
            // The byte is chosen by its position in the whole body, so head and tail come out
            // right even where a piece border falls inside them.
            for (size_t i = konum; i < konum + n; ++i) {
                if (i < bas.size()) {
                    parca += bas[i];
                } else if (i >= toplam - son.size()) {
                    parca += son[i - (toplam - son.size())];
                } else {
                    parca += 'x';
                }
            }
            if (!sink.write(parca.data(), parca.size())) return false;
            // Added only after the write succeeded, so the counter leaves out a piece the client
            // refused.
            if (gonderilen) *gonderilen += qint64(n);
            return true;
        };
        if (parcali) {
            // Sends no total length, so the end must be announced with done(); the other branch
            // declares toplam and stops there by itself.
            cevap.set_chunked_content_provider(
                tur, [toplam, yaz](size_t konum, httplib::DataSink& sink) {
                    if (konum >= toplam) {
                        sink.done();
                        return true;
                    }
                    return yaz(konum, sink);
                });
        } else {
            cevap.set_content_provider(
                toplam, tur,
                [yaz](size_t konum, size_t, httplib::DataSink& sink) { return yaz(konum, sink); });
        }
    }

    std::unique_ptr<httplib::Server> sunucuYap() {
        auto s = std::make_unique<httplib::Server>();
        // Handlers run on these threads, and a held or dripping request keeps one busy. With
        // sixteen in use, the next request to this server waits and does not yet show in the log.
        s->new_task_queue = [] { return new httplib::ThreadPool(16); };
        // Her istek kendi bağlantısında: durdururken boşta bekleyen bağlantı kalmaz.
        s->set_keep_alive_max_count(1);
        // Yanıtın başlığı ile gövdesi ayrı yazılır: Nagle gövdeyi istemcinin gecikmeli onayına dek
        // tutmasın (kabul edilen soketler dinleyenin seçeneğini alır).
        s->set_socket_options([](socket_t sock) {
            // Setting a callback replaces the library's own, so its default options are applied
            // explicitly first.
            httplib::default_socket_options(sock);
            int evet = 1;
            setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &evet, sizeof evet);
        });
        auto isleyici = [this](const httplib::Request& r, httplib::Response& c) { isle(r, c); };
        s->Get(".*", isleyici);
        s->Post(".*", isleyici);
        s->Put(".*", isleyici);
        s->Delete(".*", isleyici);
        s->Patch(".*", isleyici);
        return s;
    }

    void baslat(bool ipv6Iste) {
        for (int deneme = 0; deneme < 20; ++deneme) {
            auto dort = sunucuYap();
            // The system picks a free port on the IPv4 side; IPv6 must then get the same number,
            // because the address is given out with a single port.
            const int k = dort->bind_to_any_port("127.0.0.1");
            if (k <= 0) continue;
            std::unique_ptr<httplib::Server> alti;
            if (ipv6Iste) {
                alti = sunucuYap();
                if (!alti->bind_to_port("::1", k)) {
                    alti.reset();
                    // On the twentieth try the loop goes on with IPv4 alone, and ipv6Dinliyor then
                    // reports false. Earlier tries drop the IPv4 server and ask for another port.
                    if (deneme < 19) continue;  // kapı ::1'de dolu ya da ::1 yok: yeniden dene
                }
            }
            kapi = k;
            sunucular.push_back(std::move(dort));
            if (alti) {
                sunucular.push_back(std::move(alti));
                ipv6 = true;
            }
            for (auto& s : sunucular) {
                // A plain pointer is enough, since durdur joins the threads before it destroys the
                // servers.
                auto* sunucu = s.get();
                dinleyiciler.emplace_back([sunucu] { sunucu->listen_after_bind(); });
            }
            // stop() yalnız dinleme başladıysa etkilidir: başlamadan dönülmez.
            for (auto& s : sunucular)
                while (!s->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return;
        }
        qFatal("Sahte hizmet bir kapıya bağlanamadı");
    }

    void durdur() {
        {
            std::lock_guard k(kilit);
            // Set under the lock so that a thread between testing its condition and going to sleep
            // cannot miss the notification.
            duruyor = true;
        }
        uyandir.notify_all();
        // Listening ends only once the running handlers have finished, so held requests must have
        // been woken above or the join below would not return.
        for (auto& s : sunucular) s->stop();
        for (auto& t : dinleyiciler) t.join();
        dinleyiciler.clear();
        sunucular.clear();
    }
};

SahteServis::SahteServis() : SahteServis(Ayarlar{}) {}

SahteServis::SahteServis(Ayarlar ayarlar) : d_(std::make_shared<Ic>()) {
    // Returns only when the servers are accepting, so a test may send its first request right
    // after construction.
    d_->baslat(ayarlar.ipv6);
}

SahteServis::~SahteServis() {
    d_->durdur();
}

int SahteServis::kapi() const {
    return d_->kapi;
}

QString SahteServis::adres(const QString& makine) const {
    return QStringLiteral("http://%1:%2").arg(makine).arg(d_->kapi);
}

bool SahteServis::ipv6Dinliyor() const {
    return d_->ipv6;
}

void SahteServis::yol(const QString& yontem, const QString& desen, Isleyici isleyici) {
    std::lock_guard k(d_->kilit);
    for (auto& y : d_->yollar) {
        // Compared by the text of the pattern. Registering the same pair again swaps the handler
        // but keeps its place in the order, so a test can override a route without a wider one
        // taking over.
        if (y.yontem == yontem && y.desen == desen) {
            y.isleyici = std::move(isleyici);
            return;
        }
    }
    // The plain text is stored beside the compiled form for that comparison; the compiled one is
    // anchored and must match the whole path.
    d_->yollar.append({yontem, desen,
                       QRegularExpression(QRegularExpression::anchoredPattern(desen)),
                       std::move(isleyici)});
}

void SahteServis::davranis(const QString& desen, Davranis d, int kez) {
    std::lock_guard k(d_->kilit);
    d_->kurallar.append({d_->sonrakiKural++,
                         QRegularExpression(QRegularExpression::anchoredPattern(desen)),
                         std::move(d), kez});
}

void SahteServis::birKez(const QString& desen, Yanit y) {
    // This rule does not decline, so its single use is spent on the first matching request.
    davranis(
        desen, [y](const Istek&) -> std::optional<Yanit> { return y; }, 1);
}

void SahteServis::herZaman(const QString& desen, Yanit y) {
    davranis(desen, [y](const Istek&) -> std::optional<Yanit> { return y; });
}

void SahteServis::davranislariTemizle() {
    std::lock_guard k(d_->kilit);
    // A rule already being called still finishes, because it runs on its own copy.
    d_->kurallar.clear();
}

void SahteServis::serbestBirak() {
    {
        std::lock_guard k(d_->kilit);
        // Affects requests logged before this point; one that arrives later takes the new number
        // and waits for the next release.
        ++d_->serbestTuru;
    }
    d_->uyandir.notify_all();
}

QList<Istek> SahteServis::istekler() const {
    std::lock_guard k(d_->kilit);
    // A copy made under the lock, so the caller's list does not change as more requests arrive.
    return d_->kayit;
}

QList<Istek> SahteServis::istekler(const QString& yol) const {
    std::lock_guard k(d_->kilit);
    QList<Istek> sonuc;
    for (const auto& i : d_->kayit)
        if (i.yol == yol) sonuc.append(i);
    return sonuc;
}

int SahteServis::istekSayisi(const QString& yol) const {
    return int(istekler(yol).size());
}

void SahteServis::kayitlariTemizle() {
    std::lock_guard k(d_->kilit);
    d_->kayit.clear();
}

void SahteServis::cihazBelirteciEkle(const QString& belirtec) {
    std::lock_guard k(d_->kilit);
    d_->cihazBelirtecleri.insert(belirtec);
}

void SahteServis::cihazBelirteciSil(const QString& belirtec) {
    std::lock_guard k(d_->kilit);
    d_->cihazBelirtecleri.remove(belirtec);
}

void SahteServis::kullaniciBelirteciEkle(const QString& belirtec) {
    std::lock_guard k(d_->kilit);
    d_->kullaniciBelirtecleri.insert(belirtec);
}

void SahteServis::kullaniciBelirteciSil(const QString& belirtec) {
    std::lock_guard k(d_->kilit);
    d_->kullaniciBelirtecleri.remove(belirtec);
}

void SahteServis::cihaziIptalEt(const QString& belirtec) {
    std::lock_guard k(d_->kilit);
    // The token is not taken out of the device set; the identity checks below look at this set
    // before that one.
    d_->iptalEdilenler.insert(belirtec);
}

bool SahteServis::iptalEdildi(const QString& belirtec) const {
    std::lock_guard k(d_->kilit);
    return d_->iptalEdilenler.contains(belirtec);
}

void SahteServis::setKullaniciGerekli(bool gerekli) {
    std::lock_guard k(d_->kilit);
    d_->kullaniciGerekli = gerekli;
}

bool SahteServis::kullaniciGerekli() const {
    std::lock_guard k(d_->kilit);
    return d_->kullaniciGerekli;
}

namespace {

Yanit kimliksiz() {
    return Yanit::hata(401, QStringLiteral("unauthenticated"), QStringLiteral("Cihaz tanınmadı."));
}

Yanit iptalYaniti() {
    return Yanit::hata(401, QStringLiteral("device_revoked"),
                       QStringLiteral("Cihaz iptal edildi."));
}

}  // namespace

std::optional<Yanit> SahteServis::cihazKimligi(const Istek& istek) const {
    const auto b = istek.belirtec();
    std::lock_guard k(d_->kilit);
    // Asked before the registration, so a revoked device gets device_revoked whether or not its
    // token is still registered.
    if (b && d_->iptalEdilenler.contains(*b)) return iptalYaniti();
    if (!b || !d_->cihazBelirtecleri.contains(*b)) return kimliksiz();
    return std::nullopt;
}

// For routes that accept a user or a device. A user token passes at once; a device token passes
// only while kullaniciGerekli is off, otherwise the answer is 403. A missing token and that 403
// case are also noted as violations, while an unknown or revoked token is merely refused.
std::optional<Yanit> SahteServis::kullaniciYoluKimligi(const Istek& istek) {
    const auto b = istek.belirtec();
    std::lock_guard k(d_->kilit);
    if (!b) {
        // Written to the list directly, because ihlalEkle would take the lock that is already held
        // here.
        d_->ihlaller << istek.yol + QStringLiteral(": belirteç yok");
        return kimliksiz();
    }
    if (d_->kullaniciBelirtecleri.contains(*b)) return std::nullopt;
    if (d_->iptalEdilenler.contains(*b)) return iptalYaniti();
    if (!d_->cihazBelirtecleri.contains(*b)) return kimliksiz();
    if (!d_->kullaniciGerekli) return std::nullopt;
    d_->ihlaller << istek.yol + QStringLiteral(": paylaşımlı cihazda kullanıcı belirteci yok");
    return Yanit::hata(403, QStringLiteral("user_required"),
                       QStringLiteral("Bu işlem için kullanıcı oturumu gerekli."));
}

QStringList SahteServis::ihlaller() const {
    std::lock_guard k(d_->kilit);
    return d_->ihlaller;
}

void SahteServis::ihlalEkle(const QString& ihlal) {
    std::lock_guard k(d_->kilit);
    d_->ihlaller << ihlal;
}

bool SahteServis::cihazBelirteciGecerli(const Istek& istek) const {
    const auto b = istek.belirtec();
    std::lock_guard k(d_->kilit);
    return b && d_->cihazBelirtecleri.contains(*b);
}

bool SahteServis::kullaniciBelirteciGecerli(const Istek& istek) const {
    const auto b = istek.belirtec();
    std::lock_guard k(d_->kilit);
    return b && d_->kullaniciBelirtecleri.contains(*b);
}

void SahteServis::setSunucuDonemi(std::optional<QString> donem) {
    std::lock_guard k(d_->kilit);
    // An empty value removes the header from later answers.
    d_->sunucuDonemi = std::move(donem);
}

void SahteServis::setVeriDonemi(std::optional<QString> donem) {
    std::lock_guard k(d_->kilit);
    d_->veriDonemi = std::move(donem);
}

void SahteServis::setSaat(std::function<An()> saat) {
    std::lock_guard k(d_->kilit);
    d_->saat = std::move(saat);
}

An SahteServis::saat() const {
    std::function<An()> s;
    {
        std::lock_guard k(d_->kilit);
        // The function is copied and called after the lock is released, so a test clock may itself
        // use the service without blocking on the lock.
        s = d_->saat;
    }
    return s();
}

std::chrono::nanoseconds SahteServis::islemeSuresi() const {
    // A sum over requests, so with several running in parallel it can exceed the time that really
    // passed.
    return std::chrono::nanoseconds{d_->islemeNs.load()};
}

bool SahteServis::bekle(const std::function<bool()>& kosul, std::chrono::milliseconds sure) {
    const auto son = std::chrono::steady_clock::now() + sure;
    // The condition is tested before the time limit, so one that already holds succeeds even with
    // a zero duration. Qt events are processed between tests; without this, a client living on the
    // calling thread would not receive its answer. The lock is not held here, so the condition may
    // call istekler() or ihlaller().
    while (!kosul()) {
        if (std::chrono::steady_clock::now() > son) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace lorbek::test
