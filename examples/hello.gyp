# hello.gyp: a build description for gyp, which is a Python literal: one
# dict of lists and strings, with # comments, read by the Python rules.
{
  'variables': {
    'hello_shared%': 0,  # 1 builds a shared library
    'greeting': 'Hello',
  },
  'targets': [
    {
      'target_name': 'hello',
      'type': 'executable',
      'sources': [
        'hello.c',
        'greet.c',
      ],
      'defines': [
        'GREETING="<(greeting)"',
      ],
      'conditions': [
        ['OS=="win"', {
          'msvs_settings': {'VCLinkerTool': {'SubSystem': 1}},
        }],
        ['hello_shared==1', {
          'type': 'shared_library',
        }, {
          'cflags': ['-Wall', '-O2'],
        }],
      ],
      'include_dirs': ['include', '<(INTERMEDIATE_DIR)'],
    },
  ],
}
