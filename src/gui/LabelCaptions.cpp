/*
 * Builds label texts as rich text, looking each one up in the installed translation at the time of
 * the call; without a translation the Hungarian source text is returned. Values put into markup
 * are escaped on the way in, so callers pass them raw.
 */
#include "gui/LabelCaptions.h"

#include <QCoreApplication>

namespace lx40 {

// The ampersand must be replaced first, or those of the new entities would be escaped again: "a<b"
// gives "a&lt;b", not "a&amp;lt;b".
QString MarkupLiteral(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

QString UploadInstructionCaption() {
    return QCoreApplication::translate(
        "lx40::LabelCaptions",
        "A beállításokat és a kijelzőtesztet <b>CSAK a kijelző (újra)indítása utáni 6 "
        "másodpercben lehet feltölteni, amikor azon a tesztkijelzés látható.</b> Sikeres "
        "kitöltés után az \"OK, SAVE\" felirat jelenik meg, majd normál üzemmódba lép. A "
        "kijelző tesztelésekor az összes LED bekapcsol 30 mpercre. A beállítások ekkor nem "
        "módosulnak.");
}

QString ClockUploadButtonCaption() {
    return QCoreApplication::translate("lx40::LabelCaptions", "Feltöltés");
}

// The address goes in unescaped because SupportLinkCaption escapes it; doing it here too would
// show entities to the user. A translation has to keep both place holders.
QString ClockInstructionCaption(const QString& buttonCaption, const QString& supportUrl) {
    // %1: the button's caption; %2: the support link, both filled in one pass so that neither
    // can be read as a place holder.
    return QCoreApplication::translate(
               "lx40::LabelCaptions",
               "Feltöltésre (az óra beállítására) csak a<b> kijelző indulása utáni 6 "
               "másodpercben</b> van lehetőség (amikor a tesztkijelzés látható rajt). "
               "Csatlakoztassa a kijelző adatkábelét a számítógép soros portjára, indítsa újra, "
               "és kattintson a \"%1\" gombra a teszt ideje alatt.<br><br>Másik lehetőség, hogy "
               "mérlegre helyez pontosan 1200 kg-ot, és kikapcsolja azt (a mérleg kijelzőjét) "
               "Ekkor a kinti kijelző 12:00 időpontot állít be magának. (Ezt értelemszerűen "
               "12:00 időpontban kell végrehajtani). További leírást, bekötési rajzokat talál a "
               "%2 oldalon.")
        .arg(MarkupLiteral(buttonCaption), SupportLinkCaption(supportUrl));
}

QString PortListCaption() {
    return QCoreApplication::translate("lx40::LabelCaptions",
                                       "Elérhető soros portok (<a>frissítés</a>)");
}

// Neither anchor has an href, so only their order and their text tell the two links apart; a
// translation should keep both, in this order.
QString InfoLinksCaption() {
    return QCoreApplication::translate(
        "lx40::LabelCaptions",
        "Az <a>eszközkezelő indítása</a><br>A .lx4 <a>file társítása</a> a programhoz");
}

QString SupportLinkCaption(const QString& supportUrl) {
    return QStringLiteral("<a>") + MarkupLiteral(supportUrl) + QStringLiteral("</a>");
}

// Returns plain text, not markup: it still needs escaping, as SupportLinkCaption does, before it
// goes into a label.
QString SupportLinkText(const QString& supportAddress) {
    if (!supportAddress.isEmpty())
        return supportAddress;
    return QCoreApplication::translate("lx40::LabelCaptions", "felhasználói kézikönyv");
}

} // namespace lx40
