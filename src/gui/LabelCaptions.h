// Every caption of the programs' rich-text labels, in label markup, in the language installed
// (the written Hungarian by default). The one source for the settings tool, the clock tool and
// the label demo. GUI thread (they read the installed translation).
#pragma once

#include <QString>

namespace lx40 {

// `text` shown literally inside label markup: "&", "<" and ">" become entities.
QString MarkupLiteral(const QString& text);

// The upload page's instruction (MDLabel3; no link).
QString UploadInstructionCaption();

// The clock tool's upload button, which its instruction names.
QString ClockUploadButtonCaption();

// The clock tool's instruction (its MDLabel1): `buttonCaption` quoted where the text names the
// upload button, and one link showing `supportUrl` literally.
QString ClockInstructionCaption(const QString& buttonCaption, const QString& supportUrl);

// The Info page: the port list's heading with its refresh link (MDLabel2), the device manager
// and file association links (MDLabel4), and the support link (MDLabel1).
QString PortListCaption();
QString InfoLinksCaption();
QString SupportLinkCaption(const QString& supportUrl);

// What the support links show: `supportAddress` when one is built in, else the name of the user
// guide they then open ("felhasználói kézikönyv").
QString SupportLinkText(const QString& supportAddress);

} // namespace lx40
