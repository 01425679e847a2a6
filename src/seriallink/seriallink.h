// Serial link module: TComPort and port detection. Include the headers of this folder directly.
#pragma once
