// The instruction captions of the two programs in label markup, as UTF-8: the settings
// tool's upload page and the clock tool's window. Pure functions, any thread.
#pragma once

#include <string>

namespace lx40 {

// The upload page's instruction (no link).
inline std::string UploadInstructionCaption() {
    return "A beállításokat és a kijelzőtesztet <b>CSAK a kijelző (újra)indítása utáni 6 "
           "másodpercben lehet feltölteni, amikor azon a tesztkijelzés látható.</b> Sikeres "
           "kitöltés után az"
           " \"OK, SAVE\" "
           "felirat jelenik meg, majd normál üzemmódba lép. A kijelző tesztelésekor az összes "
           "LED bekapcsol 30 mpercre. A beállítások ekkor nem módosulnak.";
}

// The clock tool's instruction; its one link shows `supportUrl`.
inline std::string ClockInstructionCaption(const std::string& supportUrl) {
    return "Feltöltésre (az óra beállítására) csak a<b> kijelző indulása utáni 6 "
           "másodpercben</b> van lehetőség (amikor a tesztkijelzés látható rajt). "
           "Csatlakoztassa a kijelző adatkábelét a számítógép soros portjára, indítsa újra, és "
           "kattintson a"
           " \"Feltöltés\" "
           "gombra a teszt ideje alatt.<br><br>Másik lehetőség, hogy mérlegre helyez pontosan "
           "1200 kg-ot, és kikapcsolja azt (a mérleg kijelzőjét) Ekkor a kinti kijelző 12:00 "
           "időpontot állít be magának. (Ezt értelemszerűen 12:00 időpontban kell "
           "végrehajtani). További leírást, bekötési rajzokat talál a"
           " <a>" +
           supportUrl + "</a>" + " oldalon.";
}

} // namespace lx40
