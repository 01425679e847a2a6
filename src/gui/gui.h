// Qt layer module. Include the headers of this folder directly.
#pragma once
