#!/usr/bin/env python3
"""Takes the names off the return-value parameters of a type library that widl wrote.

IDL has no way to leave a parameter unnamed, and widl names one itself where the source gives none.
A method's return value (the parameter flagged retval) is unnamed in our libraries: a caller that lists
a method's names gets the method and its real arguments, and an empty name for the result.

    tools/unname_return_values.py IN.tlb OUT.tlb

The file keeps its layout; only each such parameter's name reference becomes -1 (no name).
"""
import struct
import sys

MAGIC = 0x5446534D  # "MSFT"
HEADER_WORDS = 21
HELP_DLL_FLAG = 0x100
SEGMENTS = 15
TYPE_INFO_SEGMENT = 0
TYPE_INFO_SIZE = 100
PARAM_RETVAL = 0x8
PARAM_SIZE = 12


def unname_return_values(data):
    data = bytearray(data)
    header = struct.unpack_from('<%di' % HEADER_WORDS, data, 0)
    if header[0] != MAGIC:
        raise ValueError('not a type library in the MSFT layout')
    var_flags, type_infos = header[5], header[8]
    segment_directory = 4 * HEADER_WORDS + (4 if var_flags & HELP_DLL_FLAG else 0) + 4 * type_infos
    type_info_table = struct.unpack_from('<i', data, segment_directory + 16 * TYPE_INFO_SEGMENT)[0]
    unnamed = 0
    for index in range(type_infos):
        base = type_info_table + index * TYPE_INFO_SIZE
        member_data, = struct.unpack_from('<i', data, base + 4)
        functions = struct.unpack_from('<i', data, base + 24)[0] & 0xFFFF
        if member_data < 0 or functions == 0:
            continue
        record = member_data + 4  # past the block's length
        for _ in range(functions):
            record_length = struct.unpack_from('<i', data, record)[0] & 0xFFFF
            arguments, = struct.unpack_from('<h', data, record + 20)
            for argument in range(arguments):
                param = record + record_length - (arguments - argument) * PARAM_SIZE
                _, name, flags = struct.unpack_from('<3i', data, param)
                if flags & PARAM_RETVAL and name != -1:
                    struct.pack_into('<i', data, param + 4, -1)
                    unnamed += 1
            record += record_length
    return bytes(data), unnamed


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], 'rb') as source:
        data, _ = unname_return_values(source.read())
    with open(sys.argv[2], 'wb') as target:
        target.write(data)


if __name__ == '__main__':
    main()
